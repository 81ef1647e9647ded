#pragma once

#include "Form.h"
#include "StdCtrls.h"

#include <string>
#include <vector>

// Shows the description of one business item line by line, read-only.
class TGenericBOForm : public TForm
{
    Q_OBJECT
public:
    // The text is cut into lines, sorted in byte order when asked.
    TGenericBOForm(QWidget* owner, const std::string& summary, bool sort);
    // The lines are shown in the given order.
    TGenericBOForm(QWidget* owner, const std::vector<std::string>& lines, bool sort);

    void GetSummaryData(const std::string& summary);
    const std::vector<std::string>& Lines() const { return mLines; }

    void FormShow();

    TMemo* SummaryMemo;
    TButton* ExitButton;

private:
    void Build();

    std::vector<std::string> mLines;
    bool mSort;
};
