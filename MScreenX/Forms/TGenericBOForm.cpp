/*
 * Shows a text in a read-only dialog, one line per row, with a single button that closes it. The
 * lines come ready made from the caller or are cut out of one string by GetSummaryData, and wait
 * in mLines. FormShow hands them to the memo when the form is shown, so lines replaced later stay
 * unseen until it runs again.
 */
#include "TGenericBOForm.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <algorithm>

TGenericBOForm::TGenericBOForm(QWidget* owner, const std::string& summary, bool sort)
    : TForm(owner, "TGenericBOForm"), mSort(sort)
{
    Build();
    GetSummaryData(summary);
}

// The lines keep the caller's order: mSort is stored here but acts only in GetSummaryData.
TGenericBOForm::TGenericBOForm(QWidget* owner, const std::vector<std::string>& lines, bool sort)
    : TForm(owner, "TGenericBOForm"), mLines(lines), mSort(sort)
{
    Build();
}

void TGenericBOForm::Build()
{
    setObjectName("GenericBOForm");
    SetCaption("Generic Business Object Summary");
    SetBorderStyle(bsDialog);
    SetPosition(poOwnerFormCenter);
    SetClientSize(617, 331);

    SummaryMemo = new TMemo(this, "SummaryMemo");
    SummaryMemo->setGeometry(0, 0, 617, 273);
    SummaryMemo->setReadOnly(true);
    SummaryMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    SummaryMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SummaryMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The lines pad their names with blanks: a font of fixed pitch lines the values up, also
    // where the named one is missing.
    QFont font("Lucida Console");
    font.setPixelSize(12);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    if (!QFontInfo(font).fixedPitch())
    {
        const int pixels = font.pixelSize();
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // The system font comes with its own size, so the 12 pixels are set again.
        font.setPixelSize(pixels);
    }
    SummaryMemo->setFont(font);
    // Tab passes the memo by and only a click gives it the focus.
    SummaryMemo->setFocusPolicy(Qt::ClickFocus);
    SummaryMemo->setTabChangesFocus(true);
    ExitButton = new TButton(this, "ExitButton", "E&xit");
    ExitButton->setGeometry(271, 292, 75, 25);
    SetButtonModalResult(ExitButton, mrOk);
    SetDefaultButton(ExitButton);
    SetCancelButton(ExitButton);

    OnShow = [this] { FormShow(); };
}

void TGenericBOForm::GetSummaryData(const std::string& summary)
{
    mLines.clear();
    std::size_t start = 0;
    for (std::size_t end = summary.find('\n'); end != std::string::npos; end = summary.find('\n', start))
    {
        mLines.push_back(summary.substr(start, end - start));
        start = end + 1;
    }
    // Text after the last line break is a line too, but a closing break adds no empty one:
    // "a\n\nb\n" gives "a", "" and "b".
    if (start < summary.size())
        mLines.push_back(summary.substr(start));
    if (mSort)
        std::sort(mLines.begin(), mLines.end());
}

void TGenericBOForm::FormShow()
{
    SummaryMemo->SetLines(mLines);
}
