#pragma once

#include "Actions.h"
#include "Form.h"
#include "ScheduleData.h"
#include "StdCtrls.h"

class WindowSession;

// The dialog that writes one clearing report at once in the chosen layout and generation; the
// stored report settings are the same afterwards.
class TGenerateReportForm : public TForm
{
    Q_OBJECT
public:
    TGenerateReportForm(QWidget* owner, WindowSession& session);

    void FormShow();
    void FormChange();
    void OKActionExecute(TAction*);
    void FormCloseQuery(bool& canClose);
    void CancelButtonClick();

    TComboBox* mFormatComboBox;
    TComboBox* mGenerationComboBox;
    TButton* OKButton;
    TButton* CancelButton;
    TActionList* ActionList;
    TAction* OKAction;

private:
    WindowSession& mSession;
    ScheduleData mCopy;
    bool mChanged = false;
};
