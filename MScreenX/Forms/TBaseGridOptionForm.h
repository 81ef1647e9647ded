#pragma once

#include "Actions.h"
#include "BaseGridOption.h"
#include "Dialogs.h"
#include "DrawGrid.h"
#include "FontConversion.h"
#include "Form.h"
#include "StdCtrls.h"

// The dialog "Application Grid Options": selection behaviour, cell font, row height and cell
// offsets of one data window, edited on a working copy that OK hands back.
class TBaseGridOptionForm : public TForm
{
    Q_OBJECT
public:
    TBaseGridOptionForm(QWidget* owner, BaseGridOption* options);

    void FormShow();
    void SelectionSheetShow();
    void FontsSheetShow();
    void DisplaySheetShow();
    void GridSelectionRadioGroupClick();
    void ChangeFontButtonClick();
    void DefaultFontButtonClick();
    // A change of one of the three number boxes, and leaving it.
    void NumberEditChange(TEdit* edit);
    void NumberEditExit(TEdit* edit);
    void SampleGridDrawCell(int col, int row, const QRect& rect, TGridDrawState state);
    void OKActionExecute(TAction*);

    const BaseGridOption& GetWorkingCopy() const { return mWorking; }
    bool IsChanged() const { return mChanged; }

    TPageControl* PageControl;
    TTabSheet* SelectionSheet;
    TTabSheet* FontsSheet;
    TTabSheet* DisplaySheet;
    TRadioGroup* GridSelectionRadioGroup;
    TLabel* FontNameValueLabel;
    TLabel* FontStyleValueLabel;
    TLabel* FontSizeValueLabel;
    TMemo* SampleMemo;
    TButton* ChangeFontButton;
    TButton* DefaultFontButton;
    TEdit* RowHeightEdit;
    TUpDown* RowHeightUpDown;
    TEdit* CellLeftOffsetEdit;
    TUpDown* CellLeftOffsetUpDown;
    TEdit* CellTopOffsetEdit;
    TUpDown* CellTopOffsetUpDown;
    TDrawGrid* SampleGrid;
    TButton* OKButton;
    TButton* CancelButton;
    TActionList* ActionList;
    TAction* OKAction;
    TFontDialog FontDialog;

private:
    void ShowFontDetails(const FontData& font);
    TUpDown* UpDownOf(TEdit* edit) const;
    void ApplySample();
    bool CanOK() const { return mChanged; }

    BaseGridOption* mOptions;
    BaseGridOption mWorking;
    bool mChanged = false;
    bool mTracking = false;
};
