/*
 * Lets the user recolour clearing types on a working copy and hands the result over when OK's
 * action runs. The constructor copies the caller's manager into mWorkingColours and wires actions,
 * list and buttons; FormShow then fills the list. Edit, Set Default and Reset All change the
 * working copy, repaint the list and set mChanged, which enables OK. OKActionExecute assigns the
 * copy back through the reference, so the caller's manager must outlive the form. Saving to an ini
 * is left to the caller.
 */
#include "TClearingTypeForm.h"

#include "ActionButton.h"
#include "Prompt.h"

TClearingTypeForm::TClearingTypeForm(QWidget* owner, ClearingTypeManager& manager)
    : TForm(owner, "TClearingTypeForm"), mWorkingColours(manager), mClearingTypeManager(manager)
{
    setObjectName("ClearingTypeForm");
    SetCaption("ClearingType Visual Representation");
    SetBorderStyle(bsDialog);
    SetClientSize(330, 224);
    SetPosition(poOwnerFormCenter);

    ActionList = new TActionList(this, "ActionList");
    OKAction = new TAction(ActionList, "OKAction");
    OKAction->SetCaption("O&K");
    OKAction->OnExecute = [this](TAction* a) { OKActionExecute(a); };
    OKAction->OnUpdate = [this](TAction* a) { OKActionUpdate(a); };
    EditAction = new TAction(ActionList, "EditAction");
    EditAction->SetCaption("&Edit");
    EditAction->OnExecute = [this](TAction* a) { EditActionExecute(a); };
    EditAction->OnUpdate = [this](TAction* a) { EditActionUpdate(a); };
    SetDefaultAction = new TAction(ActionList, "SetDefaultAction");
    SetDefaultAction->SetCaption("Set &Default");
    SetDefaultAction->OnExecute = [this](TAction* a) { SetDefaultActionExecute(a); };
    SetDefaultAction->OnUpdate = [this](TAction* a) { SetDefaultActionUpdate(a); };

    ClearingTypeLabel = new TLabel(this, "ClearingTypeLabel", "Clearing &Types");
    ClearingTypeLabel->setGeometry(8, 8, 200, 16);
    ClearingTypeListBox = new TListBox(this, "ClearingTypeListBox");
    ClearingTypeListBox->setGeometry(8, 26, 220, 150);
    // Because the list is sorted, a row number is not an EnumClearingType value; the code gets
    // from a row to its type by the row's name.
    ClearingTypeListBox->SetSorted(true);
    ClearingTypeListBox->OnDrawItem = [this](int index, const QRect& rect, bool selected)
    { ClearingTypeListBoxDrawItem(index, rect, selected); };
    ClearingTypeLabel->SetFocusControl(ClearingTypeListBox);
    EditButton = ActionButton(this, "EditButton", EditAction);
    EditButton->setGeometry(240, 26, 82, 25);
    SetDefaultButton = ActionButton(this, "SetDefaultButton", SetDefaultAction);
    SetDefaultButton->setGeometry(240, 58, 82, 25);
    ResetAllButton = new TButton(this, "ResetAllButton", "&Reset All");
    ResetAllButton->setGeometry(240, 90, 82, 25);
    connect(ResetAllButton, &QPushButton::clicked, this, [this] { ResetAllButtonClick(); });
    OKButton = ActionButton(this, "OKButton", OKAction);
    OKButton->setGeometry(160, 190, 75, 25);
    SetButtonModalResult(OKButton, mrOk);
    // The TForm qualifier is needed: this class has a button field named SetDefaultButton, which
    // hides the inherited method of that name.
    TForm::SetDefaultButton(OKButton);
    CancelButton = new TButton(this, "CancelButton", "&Cancel");
    CancelButton->setGeometry(247, 190, 75, 25);
    SetButtonModalResult(CancelButton, mrCancel);
    SetCancelButton(CancelButton);
    // Moving the selection changes what Edit and Set Default may do, so their enabled state is
    // worked out again on each row change.
    connect(ClearingTypeListBox, &QListWidget::currentRowChanged, this,
            [this] { ActionList->UpdateActions(); });

    OnShow = [this] { FormShow(); };
}

void TClearingTypeForm::FormShow()
{
    // Emptying the list first keeps a second showing from listing each type twice. The colours are
    // not reloaded here; the working copy dates from the constructor.
    ClearingTypeListBox->clear();
    for (int type = 0; type < ClearingTypeManager::kTypeCount; ++type)
        ClearingTypeListBox->AddItem(ClearingTypeManager::GetName(static_cast<EnumClearingType>(type)));
    // Nothing has been edited yet, so OK starts disabled; UpdateActions must follow the reset to
    // make that visible.
    mChanged = false;
    ActionList->UpdateActions();
}

EnumClearingType TClearingTypeForm::SelectedType() const
{
    // Needs a selected row. The two actions that call this are enabled only while ItemIndex() is 0
    // or more.
    return ClearingTypeManager::GetType(ClearingTypeListBox->Item(ClearingTypeListBox->ItemIndex()));
}

void TClearingTypeForm::ClearingTypeListBoxDrawItem(int index, const QRect& rect, bool)
{
    TCanvas& canvas = ClearingTypeListBox->Canvas();
    // A tenth of the row becomes the colour strip: a row 200 wide gets a strip of 20, and the name
    // starts at 22, two beyond it.
    const int w = rect.width() / 10;
    canvas.FillRect(rect);
    // The brush is shared by the canvas, so its colour is kept here and put back after the strip;
    // otherwise the clearing type's colour would remain set for later drawing.
    const TColor brush = canvas.Brush.Color;
    canvas.Brush.Color =
        mWorkingColours.GetColor(ClearingTypeManager::GetType(ClearingTypeListBox->Item(index)), clWindow);
    canvas.FillRect(QRect(rect.left(), rect.top(), w, rect.height()));
    canvas.Brush.Color = brush;
    canvas.TextOut(rect.left() + w + 2, rect.top(), ClearingTypeListBox->Item(index));
}

void TClearingTypeForm::EditActionExecute(TAction*)
{
    const EnumClearingType type = SelectedType();
    TColorDialog dialog;
    dialog.Color = mWorkingColours.GetColor(type, clWindow);
    if (Prompt::ShowModal(dialog) != mrOk)
        return;
    mWorkingColours.SetColor(type, dialog.Color);
    // The rows' texts are unchanged and the colour exists only in the custom drawing, so the list
    // has to be told to repaint.
    ClearingTypeListBox->viewport()->update();
    mChanged = true;
    ActionList->UpdateActions();
}

void TClearingTypeForm::EditActionUpdate(TAction* action)
{
    action->SetEnabled(ClearingTypeListBox->ItemIndex() >= 0);
}

void TClearingTypeForm::SetDefaultActionExecute(TAction*)
{
    // Set Default drops the type's own entry instead of storing a colour, so lookups for it go by
    // the clWindow passed to GetColor.
    mWorkingColours.Erase(SelectedType());
    ClearingTypeListBox->viewport()->update();
    mChanged = true;
    ActionList->UpdateActions();
}

void TClearingTypeForm::SetDefaultActionUpdate(TAction* action)
{
    action->SetEnabled(ClearingTypeListBox->ItemIndex() >= 0);
}

void TClearingTypeForm::ResetAllButtonClick()
{
    // FormShow listed each type from 0 to kTypeCount - 1, so walking the rows reaches them all,
    // whatever the sort order.
    for (int i = 0; i < ClearingTypeListBox->count(); ++i)
        mWorkingColours.Erase(ClearingTypeManager::GetType(ClearingTypeListBox->Item(i)));
    ClearingTypeListBox->viewport()->update();
    mChanged = true;
    ActionList->UpdateActions();
}

void TClearingTypeForm::OKActionExecute(TAction*)
{
    // The one place where the caller's manager changes. Leaving by Cancel skips it, and the edits
    // go with the form.
    mClearingTypeManager = mWorkingColours;
}

void TClearingTypeForm::OKActionUpdate(TAction* action)
{
    action->SetEnabled(mChanged);
}
