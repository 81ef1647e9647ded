/*
 * Asks the session for one report in the layout and generation picked in two lists. The
 * constructor copies the session's schedule into mCopy, and FormShow preselects the lists from
 * that copy and from whether the data are live. A change in either list runs FormChange, which
 * sets mChanged. OKActionExecute reads the lists and, depending on mChanged, either passes the
 * chosen layout along or leaves it to the session. The session is held by reference and must
 * outlive the form.
 */
#include "TGenerateReportForm.h"

#include "ActionButton.h"

#include "Reports2B.h"
#include "WindowSession.h"

namespace
{
// These texts serve both as list entries and as what OKActionExecute compares the selection with,
// so the two uses must share one constant.
constexpr const char* kDelta = "Delta";
constexpr const char* kGlobal = "Global";
constexpr const char* kGlobalForced = "Global forced";
} // namespace

TGenerateReportForm::TGenerateReportForm(QWidget* owner, WindowSession& session)
    : TForm(owner, "TGenerateReportForm"), mSession(session), mCopy(session.GetSchedule())
{
    setObjectName("GenerateReportForm");
    SetCaption("Report Settings Form");
    SetBorderStyle(bsDialog);
    SetPosition(poOwnerFormCenter);
    SetClientSize(260, 120);

    ActionList = new TActionList(this, "ActionList");
    OKAction = new TAction(ActionList, "OKAction");
    OKAction->SetCaption("O&K");
    OKAction->OnExecute = [this](TAction* a) { OKActionExecute(a); };
    OKAction->OnUpdate = [](TAction* a) { a->SetEnabled(true); };

    auto* formatLabel = new TLabel(this, "FormatLabel", "&Format:");
    formatLabel->setGeometry(8, 12, 80, 16);
    mFormatComboBox = new TComboBox(this, "mFormatComboBox");
    mFormatComboBox->setGeometry(96, 8, 150, 22);
    formatLabel->SetFocusControl(mFormatComboBox);
    auto* generationLabel = new TLabel(this, "GenerationLabel", "&Generation:");
    generationLabel->setGeometry(8, 44, 80, 16);
    mGenerationComboBox = new TComboBox(this, "mGenerationComboBox");
    mGenerationComboBox->setGeometry(96, 40, 150, 22);
    generationLabel->SetFocusControl(mGenerationComboBox);
    // Both lists report to the same handler, as OK needs to know only that something was changed,
    // not which list it was.
    for (TComboBox* list : {mFormatComboBox, mGenerationComboBox})
        connect(list, &QComboBox::currentIndexChanged, this, [this] { FormChange(); });

    OKButton = ActionButton(this, "OKButton", OKAction);
    OKButton->setGeometry(90, 86, 75, 25);
    SetButtonModalResult(OKButton, mrOk);
    SetDefaultButton(OKButton);
    CancelButton = new TButton(this, "CancelButton", "&Cancel");
    CancelButton->setGeometry(171, 86, 75, 25);
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
    SetButtonModalResult(CancelButton, mrCancel);
    SetCancelButton(CancelButton);

    OnShow = [this] { FormShow(); };
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
}

void TGenerateReportForm::FormShow()
{
    // Filling the lists and setting their index would emit currentIndexChanged and run FormChange
    // as if the user had chosen. The signals stay blocked until the method returns.
    const QSignalBlocker blockFormat(mFormatComboBox);
    const QSignalBlocker blockGeneration(mGenerationComboBox);
    mFormatComboBox->SetItems({"Bsi", "Trex"});
    mFormatComboBox->SetItemIndex(mCopy.ReportType != 0 ? 1 : 0);
    // Delta is offered for live data only, which shifts the other entries: Global is entry 1 for
    // live data and entry 0 otherwise.
    const bool live = mSession.AreLiveData();
    if (live)
        mGenerationComboBox->SetItems({kDelta, kGlobal, kGlobalForced});
    else
        mGenerationComboBox->SetItems({kGlobal, kGlobalForced});
    const bool global = mCopy.ReportGeneration != 0 || !live;
    // Live data with ReportGeneration 0 selects entry 0, Delta; live data with another value
    // selects entry 1, Global. Without live data it is entry 0, which is Global there. The forced
    // entry is never preselected.
    mGenerationComboBox->SetItemIndex(live && !global ? 0 : (live ? 1 : 0));
    mChanged = false;
}

void TGenerateReportForm::FormChange()
{
    mChanged = true;
}

void TGenerateReportForm::OKActionExecute(TAction*)
{
    // The choice is read by its text because the same index means different generations with and
    // without live data.
    const std::string generation = mGenerationComboBox->Text();
    // Global and Global forced give the same kind; the difference travels in the separate forced
    // argument.
    const int32_t kind = generation == kDelta ? ReportGenerationDelta : ReportGenerationGlobal;
    // The forced entry can be reached only by changing the list, so the branch for an unchanged
    // dialog can pass false for it and needs no layout.
    if (mChanged)
    {
        // The chosen layout goes with this one report; the stored settings never hold it, so
        // nothing that runs meanwhile (a message box's event loop) can see it.
        const bool forced = generation == kGlobalForced;
        mSession.GenerateReport(kind, false, forced,
                                mFormatComboBox->ItemIndex() == 1 ? Reports2B::kTrexReportType
                                                                  : Reports2B::kBsiReportType);
        // This form does not edit mCopy, so the schedule gets the values it had when the dialog
        // was built, not the layout chosen here.
        mSession.GetSchedule() = mCopy;
    }
    else
        mSession.GenerateReport(kind, false, false);
}

void TGenerateReportForm::FormCloseQuery(bool& canClose)
{
    canClose = true;
}

// Nothing is left to do on Cancel: the button's modal result ends the dialog and no report has
// been asked for.
void TGenerateReportForm::CancelButtonClick() {}
