#pragma once

#include "Actions.h"
#include "DrawGrid.h"
#include "Form.h"
#include "StdCtrls.h"
#include "TitleManager.h"

// The dialog that edits the user titles and colours of a window kind's columns. It works on a
// copy of the manager's map and hands it back only on OK, when the titles are valid.
class TTitleManagerForm : public TForm
{
    Q_OBJECT
public:
    TTitleManagerForm(QWidget* owner, TitleManager* manager);

    void FormShow();
    void TitleGridDrawCell(int col, int row, const QRect& rect, TGridDrawState state);
    void TitleGridSelectCell(int col, int row, bool& canSelect);
    void UserTitleEditChange();
    void SetUserTitleActionExecute(TAction*);
    void ResetUserTitlesActionExecute(TAction*);
    void BackgroundColorActionExecute(TAction*);
    void ForegroundColorActionExecute(TAction*);
    void ResetColumnColorsActionExecute(TAction*);
    void ResetUserColorsActionExecute(TAction*);
    void OKActionExecute(TAction*);
    void FormCloseQuery(bool& canClose);

    const TitlePropertyMap& GetWorkingCopy() const { return mProperties; }

    TDrawGrid* TitleGrid;
    TLabel* CurrentColumnLabel;
    TEdit* UserTitleEdit;
    TButton* SetUserTitleButton;
    TButton* ResetColumnColorsButton;
    TButton* OKButton;
    TButton* CancelButton;
    TActionList* ActionList;
    TAction* SetUserTitleAction;
    TAction* ResetUserTitlesAction;
    TAction* BackgroundColorAction;
    TAction* ForegroundColorAction;
    TAction* ResetColumnColorsAction;
    TAction* ResetUserColorsAction;
    TAction* OKAction;

private:
    static constexpr int kMargin = 10;
    // The entry of grid column col (from 1), in map order; end() outside.
    TitlePropertyMap::iterator Entry(int col);
    void ShowProperties(int col);
    void FitColumn(int col);
    void FitColumns();
    void ChooseColor(bool background);

    TitleManager* mManager;
    TitlePropertyMap mProperties;
    bool mChanged = false;
    bool mMayClose = true;
    bool mTracking = false;
    bool mTitleEdited = false;
};
