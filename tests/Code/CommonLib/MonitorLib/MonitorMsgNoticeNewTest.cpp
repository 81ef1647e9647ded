/*
 * Checks that an error passed to the notice funnel becomes a MonitorMsgNoticeNew, is written to
 * the installed monitor sender, and reads back with the same contents. CaptureSender keeps the
 * written messages and Read parses them again. The sender slots and the application name belong to
 * the whole process, so a test that changes them by hand puts them back before it ends.
 */
#include "MonitorMsgNoticeNew.h"

#include "../MComLib/CaptureSender.h"
#include "MonitorNoticeFunnel.h"

#include <gtest/gtest.h>

namespace
{
MonitorMsgNoticeNew Read(const std::string& wire)
{
    // The reader takes a writable buffer, so it works on a copy and the captured message stays
    // untouched.
    std::string copy = wire;
    MMsgFormat reader(copy.data(), static_cast<int32_t>(copy.size()), false);
    MonitorMsgNoticeNew notice;
    notice.ObjectIterator(reader);
    return notice;
}
} // namespace

TEST(MonitorNoticeFunnel, NoticeCarriesIdentityTextsAndSeverity)
{
    CaptureSender sender;
    const std::string saved = MErrorInit::mApplication;
    // Longer than the field on purpose: 45 characters come back as 40, and the message of 300
    // comes back as 256. Over-long text is cut, not refused.
    MErrorInit::mApplication = std::string(45, 'a');
    const std::string longMessage(300, 'm');
    TheNoticeFunnel.SendError("src/file", 42, "grp", nullptr, "t1", "i1", nullptr, nullptr,
                              ERROR_LEVEL_WARNING, longMessage.c_str());
    // Null texts are allowed and read back as empty strings.
    TheNoticeFunnel.SendError(nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              ERROR_LEVEL_NOTICE, nullptr);
    // Restored before the first ASSERT, which would leave the test early and keep the changed name
    // for later tests.
    MErrorInit::mApplication = saved;
    ASSERT_EQ(sender.mMessages.size(), 2u);
    EXPECT_EQ(sender.mMessages[0][0], 'A');
    const MonitorMsgNoticeNew first = Read(sender.mMessages[0]);
    EXPECT_EQ(first.Application.GetString(), std::string(40, 'a'));
    EXPECT_EQ(std::string(first.SourceFile.GetString()), "src/file");
    EXPECT_EQ(first.SourceLineNumber.Get(), 42);
    EXPECT_EQ(first.Severity.Get(), 'W');
    EXPECT_EQ(std::string(first.Message.GetString()), std::string(256, 'm'));
    EXPECT_EQ(std::string(first.Tag1.GetString()), "t1");
    EXPECT_EQ(std::string(first.Tag2.GetString()), "");
    const MonitorMsgNoticeNew second = Read(sender.mMessages[1]);
    EXPECT_EQ(second.Severity.Get(), '?');
    EXPECT_EQ(std::string(second.Message.GetString()), "");
    EXPECT_STREQ(MonitorMsgNoticeNew::GetTag(16), "6339");
}

namespace
{
class PlainSender : public MonitorMsgSenderBase
{
public:
    void SendMonitorMsg(const char*, uint64_t) override { ++mCount; }
    int mCount = 0;
};
} // namespace

TEST(MonitorNoticeFunnel, NothingIsSentWithoutASender)
{
    MonitorVector& queue = MonitorMsgSender::GetMonitorVector();
    // The queue may already hold entries from elsewhere, so the test compares counts instead of
    // expecting zero.
    const size_t before = queue.GetNbElement();
    {
        PlainSender sender;
        MonitorFunnel::SetMonitorMsgSender(sender);
    } // its destruction empties the slot
    EXPECT_EQ(MonitorFunnel::GetMonitorMsgSender(), nullptr);
    TheNoticeFunnel.SendError("f", 1, "g", "s", nullptr, nullptr, nullptr, nullptr, ERROR_LEVEL_ERROR,
                              "lost");
    EXPECT_EQ(queue.GetNbElement(), before);
    // The slot is empty at this point; later tests need the process's own sender back in it.
    MonitorFunnel::SetMonitorMsgSender(MonitorMsgSender::Process());
    EXPECT_EQ(MonitorSeverityOf(ERROR_LEVEL_CRITICAL), 'C');
    EXPECT_EQ(MonitorSeverityOf(ERROR_LEVEL_INFO), 'I');
    EXPECT_EQ(MonitorSeverityOf(ERROR_LEVEL_DEBUG), '?');
}

// The funnel is the process's error-message sender from start-up: an error handed to the slot
// becomes a notice whose severity follows the level.
TEST(MonitorNoticeFunnel, InstalledAsTheErrorMessageSender)
{
    ASSERT_EQ(MErrorMsgSender::mpMErrorMsgSenderBase, &TheNoticeFunnel);
    // Covers the eight levels. Critical, error, warning and info have a letter of their own; the
    // other four become '?'.
    const std::pair<ERROR_LEVEL, char> cases[] = {
        {ERROR_LEVEL_EMERGENCY, '?'}, {ERROR_LEVEL_ALERT, '?'},   {ERROR_LEVEL_CRITICAL, 'C'},
        {ERROR_LEVEL_ERROR, 'E'},     {ERROR_LEVEL_WARNING, 'W'}, {ERROR_LEVEL_NOTICE, '?'},
        {ERROR_LEVEL_INFO, 'I'},      {ERROR_LEVEL_DEBUG, '?'},
    };
    CaptureSender sender;
    for (const auto& [level, severity] : cases)
        MErrorMsgSender::mpMErrorMsgSenderBase->SendError("src/slot", 7, "grp", "sys", nullptr, nullptr, "t2",
                                                          "i2", level, "through the slot");
    // The loop below indexes mMessages by case, so a missing message has to stop the test here.
    ASSERT_EQ(sender.mMessages.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        const MonitorMsgNoticeNew notice = Read(sender.mMessages[i]);
        EXPECT_EQ(notice.Severity.Get(), cases[i].second) << cases[i].first;
        EXPECT_EQ(std::string(notice.SysLogName.GetString()), "sys");
        EXPECT_EQ(std::string(notice.Information2.GetString()), "i2");
        EXPECT_EQ(std::string(notice.Message.GetString()), "through the slot");
    }
}

// A sender that goes away empties the slot only when it is the installed one.
TEST(MonitorNoticeFunnel, ADestroyedSenderLeavesNoDanglingSlot)
{
    MErrorMsgSenderBase* const installed = MErrorMsgSender::mpMErrorMsgSenderBase;
    {
        // Creating and destroying a funnel that was never installed must leave the slot alone.
        MonitorFunnel other;
        EXPECT_EQ(MErrorMsgSender::mpMErrorMsgSenderBase, installed);
    }
    EXPECT_EQ(MErrorMsgSender::mpMErrorMsgSenderBase, installed);
    {
        // This one is put in the slot by hand, so its destructor has to clear the slot; otherwise
        // the pointer would outlive the object.
        MonitorFunnel replacement;
        MErrorMsgSender::mpMErrorMsgSenderBase = &replacement;
    }
    EXPECT_EQ(MErrorMsgSender::mpMErrorMsgSenderBase, nullptr);
    MErrorMsgSender::mpMErrorMsgSenderBase = installed;
}
