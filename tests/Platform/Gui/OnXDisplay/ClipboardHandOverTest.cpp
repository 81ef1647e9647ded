#include "ClipboardHandOver.h"
#include "Printers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <malloc.h>
#include <sstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers' allocator keeps its own count (malloc's statistics stay empty).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

// The clipboard's text handed over to other X11 programs, as they paste it: each form of text in
// one encoding whatever its length, two pastes into one window at once, and a paste abandoned
// midway (the pasting program killed, gone before it was answered, or no longer reading), whose
// text the client lets go. The pasting program is clipboard_requestor, a real X11 client.
namespace
{
// A text of the client's 8-bit (Latin-1) cells, of about the size given.
std::string Latin1Text(std::size_t size)
{
    std::string text;
    text.reserve(size + 64);
    for (int row = 0; text.size() < size; ++row)
        text += "Row " + std::to_string(row) + "\t\xe9t\xe9 \xa3" + std::to_string(row * 7) + "\tplain\n";
    return text;
}

std::string Utf8(const std::string& latin1)
{
    std::string utf8;
    for (const char c : latin1)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            utf8 += c;
        else
        {
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

std::string ReadFile(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The bytes the heap hands out now, in kB (the text handed over is there).
long HeapInUseKb()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
#endif
}

class ClipboardHandOverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "needs an X display";
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        ClipboardHandOver::SetIdleLimit(ClipboardHandOver::kIdleLimit);
        ClipboardSetText("");
    }
    // Starts the pasting program; the window's events go on meanwhile.
    void Start(QProcess& process, const QStringList& args)
    {
        process.setProgram(QStringLiteral(CLIPBOARD_REQUESTOR));
        process.setArguments(args);
        process.start();
        ASSERT_TRUE(process.waitForStarted(10000));
    }
    // Its output once it ended (within a minute), the window's events going on meanwhile.
    std::string Finish(QProcess& process)
    {
        EXPECT_TRUE(QTest::qWaitFor([&process] { return process.state() == QProcess::NotRunning; }, 60000));
        return process.readAllStandardOutput().toStdString();
    }
    // Waits, handling events, until the pasting program has taken the steps given.
    bool WaitForSteps(QProcess& process, int steps)
    {
        std::string out;
        const std::string line = "step " + std::to_string(steps) + "\n";
        return QTest::qWaitFor(
                   [&]
                   {
                       out += process.readAllStandardOutput().toStdString();
                       return out.find(line) != std::string::npos || process.state() == QProcess::NotRunning;
                   },
                   30000) &&
               out.find(line) != std::string::npos;
    }
    QString File(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
};
} // namespace

// STRING (and TEXT, which is answered as STRING) carries Latin-1, as ICCCM says; UTF8_STRING and
// text/plain;charset=utf-8 carry UTF-8. A short text, which Qt hands over, and a long one, handed
// over in steps, are given in the same encoding for the same form.
TEST_F(ClipboardHandOverTest, EachFormOfTextHasOneEncodingWhateverItsLength)
{
    const struct
    {
        const char* target;
        const char* type; // of the text handed over
        bool latin1;
    } targets[] = {{"STRING", "STRING", true},
                   {"TEXT", "STRING", true},
                   {"UTF8_STRING", "UTF8_STRING", false},
                   {"text/plain;charset=utf-8", "text/plain;charset=utf-8", false}};
    for (const std::size_t size : {std::size_t(1000), std::size_t(3 * ClipboardHandOver::kStepBytes + 1234)})
    {
        const std::string text = Latin1Text(size);
        ClipboardSetText(text);
        for (const auto& t : targets)
        {
            SCOPED_TRACE(std::string(t.target) + ", " + std::to_string(text.size()) + " bytes");
            QProcess paste;
            Start(paste, {QString::fromLatin1(t.target), File("out")});
            const std::string out = Finish(paste);
            EXPECT_EQ(paste.exitCode(), 0) << out;
            EXPECT_EQ(out.substr(0, 4), size > 1000 ? "step" : "type") << "handed over in steps or at once";
            EXPECT_TRUE(out.ends_with(std::string("type ") + t.type + "\ndone\n")) << out;
            const std::string pasted = ReadFile(File("out"));
            EXPECT_EQ(pasted.size(), t.latin1 ? text.size() : Utf8(text).size());
            EXPECT_TRUE(pasted == (t.latin1 ? text : Utf8(text)));
        }
    }
}

// Two long pastes into one window at once, one starting a step after the other: each is handed
// over whole, the second after the first has ended.
TEST_F(ClipboardHandOverTest, TwoPastesIntoOneWindowBothFinish)
{
    const std::string text = Latin1Text(4 * ClipboardHandOver::kStepBytes);
    ClipboardSetText(text);
    QProcess paste;
    Start(paste, {"UTF8_STRING", File("first"), "--second", "STRING", File("second")});
    const std::string out = Finish(paste);
    EXPECT_EQ(paste.exitCode(), 0) << out;
    EXPECT_NE(out.find("done"), std::string::npos) << out;
    EXPECT_TRUE(ReadFile(File("first")) == Utf8(text));
    EXPECT_TRUE(ReadFile(File("second")) == text);
    EXPECT_EQ(ClipboardHandOver::Transfers(), 0);
}

// A long paste abandoned midway lets its text go once the user has copied something else: at once
// when the pasting program is killed, or went away before it was answered, and within the idle
// limit when it stops reading. The client's heap comes back to what it was before the text.
TEST_F(ClipboardHandOverTest, AnAbandonedPasteLetsItsTextGo)
{
    enum Way
    {
        Killed,
        GoneBeforeTheAnswer,
        StopsReading
    };
    const struct
    {
        const char* name;
        Way way;
    } ways[] = {{"killed midway", Killed},
                {"gone before the answer", GoneBeforeTheAnswer},
                {"stops reading midway", StopsReading}};
    constexpr std::size_t kText = std::size_t(64) << 20;
    for (const auto& w : ways)
    {
        SCOPED_TRACE(w.name);
        // Only the idle limit drops a paste that stopped reading; the others go without it.
        const auto limit = w.way == StopsReading ? std::chrono::milliseconds(2000) : std::chrono::minutes(10);
        ClipboardHandOver::SetIdleLimit(limit);
        ClipboardSetText("");
        QTest::qWait(50);
        const long before = HeapInUseKb();
        {
            ClipboardSetText(Latin1Text(kText));
        }
        QProcess paste;
        if (w.way == GoneBeforeTheAnswer)
        {
            // The program asks and exits before this window has read its request (no event is
            // handled while it waits); then the request is read.
            const int started = ClipboardHandOver::Started();
            Start(paste, {"UTF8_STRING", File("out"), "--exit-at-once"});
            ASSERT_TRUE(paste.waitForFinished(30000));
            ASSERT_EQ(paste.exitCode(), 0) << paste.readAllStandardError().toStdString();
            ASSERT_TRUE(QTest::qWaitFor([started] { return ClipboardHandOver::Started() > started; }, 30000))
                << "clipboard owned: " << QGuiApplication::clipboard()->ownsClipboard();
        }
        else
        {
            Start(paste, {"UTF8_STRING", File("out"), "--stop-after", "3"});
            ASSERT_TRUE(WaitForSteps(paste, 3));
            if (w.way == Killed)
                paste.kill();
        }
        // The user copies one character.
        ClipboardSetText("x");
        const auto start = std::chrono::steady_clock::now();
        const bool gone =
            QTest::qWaitFor([] { return ClipboardHandOver::Transfers() == 0; },
                            static_cast<int>(limit.count() < 60000 ? limit.count() + 20000 : 20000));
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        EXPECT_TRUE(gone);
        if (w.way == StopsReading)
        {
            EXPECT_GE(took.count(), 1000); // not before the limit
        }
        const long after = HeapInUseKb();
        EXPECT_LT(after - before, 24 * 1024) << "kB held: before " << before << ", after " << after;
        paste.kill();
        paste.waitForFinished(10000);
    }
}
