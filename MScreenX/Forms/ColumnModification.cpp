/*
 * Lets the user change the values of the grid's current column through a dialog chosen by the
 * field's edit type, and collects the column's displayed texts for copying. ModifyColumns reads
 * the current cell as the starting value, runs the dialog and, after OK, hands the result to
 * ApplyColumnChanges, whose versions here do nothing. Grid columns and data source fields are
 * numbered differently, so FieldIndex translates between them. Titles and cell texts are looked up
 * by grid column, while edit types, value lists and separators are looked up by field index.
 */
#include "ColumnModification.h"

#include "ColumnAccessManager.h"
#include "Printers.h"
#include "TBaseGridForm.h"
#include "TCheckListSingleSelectionForm.h"
#include "TCheckListTriStateForm.h"
#include "TDateTimeInputForm.h"
#include "TEnumInputForm.h"
#include "TStringInputForm.h"
#include "WaitCursor.h"

#include <cstring>

namespace
{
// The field index of a grid column (-1 outside the column map) and its field title.
int FieldIndex(InterfaceView& view, int col)
{
    // The column order counts fields from 1, so an order of 3 gives field 2 and an order of 0
    // gives -1. Test the result before casting it to an unsigned index, because -1 would turn into
    // a huge number.
    return view.get_ColumnOrder(static_cast<uint64_t>(col)) - 1;
}

std::string CellText(InterfaceView& view, int col, int row)
{
    uint64_t length = 0;
    const char* text = view.get_Value(static_cast<uint64_t>(col), static_cast<uint64_t>(row), length);
    // The text is copied by the length the view reports, not up to a terminator; a null text reads
    // as an empty cell.
    return text ? std::string(text, length) : std::string();
}

bool SameText(const std::string& a, const char* b)
{
    // strcoll follows the program's current locale, so texts count as the same when that locale
    // ranks them equal.
    return std::strcoll(a.c_str(), b ? b : "") == 0;
}
} // namespace

void ModifyColumnsActionUpdate(TBaseGridForm& form, TAction* action)
{
    InterfaceView* view = form.GetDataSource();
    if (view == nullptr)
        return;
    const ColumnAccessManager* access = form.GetColumnAccessManager();
    const int col = form.BusinessObjectGrid->Col();
    // The null test must stay first, because the next test uses the access list. Access goes by
    // the column's title, whereas CanModifyColumns below gets the field index.
    if (access == nullptr || !access->IsAccessible(view->get_TitleAtIndex(static_cast<uint64_t>(col))) ||
        !form.IsValidData())
    {
        action->SetEnabled(false);
        return;
    }
    action->SetEnabled(form.CanModifyColumns(FieldIndex(*view, col)));
}

std::string CurrentColumnValuesText(TBaseGridForm& form)
{
    const int col = form.BusinessObjectGrid->Col();
    const int rows = form.BusinessObjectGrid->RowCount();
    std::vector<std::string> values;
    // Row 0 is left out of the copy. The guard matters for a grid without rows: 0 - 1 cast to an
    // unsigned size would request an enormous reservation.
    values.reserve(rows > 1 ? static_cast<std::size_t>(rows - 1) : 0);
    for (int row = 1; row < rows; ++row)
        values.push_back(form.GetCelValue(col, row));
    return JoinColumnValues(std::move(values));
}

void CopyColumnValues(TBaseGridForm& form)
{
    WaitCursor wait;
    ClipboardSetText(CurrentColumnValuesText(form));
}

std::vector<std::string> SetCellSelection(const std::string& cell, const std::vector<std::string>& members,
                                          char separator, const std::string& noneText,
                                          const std::string& allText)
{
    // The none text is tested first, so it wins if the cell matches both texts.
    if (SameText(cell, noneText.c_str()))
        return {};
    if (SameText(cell, allText.c_str()))
        return members;
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // With ';' the cell "A;B;" yields "A" (start becomes 2) and "B" (start becomes 4); start then
    // equals the size, so nothing is added after the loop. "A;;B" does yield an empty piece in the
    // middle.
    for (std::size_t end = cell.find(separator); end != std::string::npos; end = cell.find(separator, start))
    {
        pieces.push_back(cell.substr(start, end - start));
        start = end + 1;
    }
    if (start < cell.size())
        pieces.push_back(cell.substr(start));
    return pieces;
}

void TBaseGridForm::ApplyColumnChanges(int, const std::string&) {}

// Variant for the tri-state dialog: the first list holds the members to set, the second those to
// clear.
void TBaseGridForm::ApplyColumnChanges(int, const StringVector&, const StringVector&) {}

void TBaseGridForm::ModifyColumns()
{
    if (!mDataSource)
        return;
    InterfaceView& view = *mDataSource;
    const int col = BusinessObjectGrid->Col();
    const int row = BusinessObjectGrid->Row();
    std::string value = CellText(view, col, row);
    const int field = FieldIndex(view, col);
    const std::string title = view.get_TitleAtIndex(static_cast<uint64_t>(col));
    // The grid's current column always has a field; a derived window calling this in another
    // state gets no dialog.
    const EditInterfaceType kind =
        field >= 0 ? view.GetInterfaceType(static_cast<uint64_t>(field)) : static_cast<EditInterfaceType>(-1);
    QWidget* owner = nullptr;

    switch (kind)
    {
    case EditInterfaceNone:
    case EditInterfaceText:
    case EditInterfaceNumber:
    {
        std::string fieldTitle = title;
        const int limit = GetColumnMaxLength(fieldTitle);
        TStringInputForm dialog(owner, value, fieldTitle);
        // A limit of 0 or less leaves the edit box's own maximum length in place.
        if (limit > 0)
            dialog.StringInputEdit->setMaxLength(limit);
        if (dialog.ShowModal() == mrOk)
            ApplyColumnChanges(field, value);
        break;
    }
    case EditInterfaceDate:
    case EditInterfaceTime:
    case EditInterfaceDateTime:
        ModifyDateTimeColumn(value, kind, field);
        break;
    case EditInterfaceChoice:
    {
        TEnumInputForm dialog(owner, value, title, view.GetValueList(static_cast<uint64_t>(field)));
        if (dialog.ShowModal() == mrOk)
            ApplyColumnChanges(field, value);
        break;
    }
    case EditInterfaceSet:
    {
        const auto index = static_cast<uint64_t>(field);
        // The window's own item list, when filled, replaces the field's value list.
        StringVector members =
            mSetModificationItems.empty() ? view.GetValueList(index) : mSetModificationItems;
        const char separator = view.GetSeparator_SetItem(index);
        const char* none = view.GetNone_SetItem(index);
        const char* all = view.GetAll_SetItem(index);
        if (mSetModificationTriState)
        {
            const auto& titles = view.GetTitleFormat().get_Titles();
            // These titles are indexed by field; a field beyond their end falls back to the grid
            // column's title.
            const std::string setTitle = index < titles.size() ? titles[index] : title;
            TCheckListTriStateForm dialog(owner, setTitle, members);
            if (dialog.ShowModal() == mrOk)
            {
                StringVector setItems;
                StringVector clearItems;
                TCheckListBox* list = dialog.mFlagsCheckListBox;
                // Items in the third state go into neither list. With A checked, B unchecked and C
                // in between, the hook gets {A} and {B} and hears nothing of C.
                for (int i = 0; i < list->count(); ++i)
                {
                    if (list->State(i) == cbChecked)
                        setItems.push_back(list->Item(i));
                    else if (list->State(i) == cbUnchecked)
                        clearItems.push_back(list->Item(i));
                }
                ApplyColumnChanges(field, setItems, clearItems);
            }
            break;
        }
        // A null none or all text is replaced by an empty one, because building a std::string from
        // null is undefined.
        std::vector<std::string> selection =
            SetCellSelection(value, members, separator, none ? none : "", all ? all : "");
        TCheckListSingleSelectionForm dialog(owner, members, selection, title, false);
        if (dialog.ShowModal() == mrOk)
        {
            // The separator follows the last member too, so A and B become "A;B;" with ';', a form
            // that SetCellSelection splits without an extra piece.
            std::string text;
            for (const std::string& member : selection)
            {
                text += member;
                text += separator;
            }
            ApplyColumnChanges(field, text);
        }
        break;
    }
    default:
        break;
    }
    // This also runs after Cancel; only a missing data source returns before it.
    ApplyFilter();
}

// value is a copy, so the caller's text stays unchanged and the result leaves through
// ApplyColumnChanges. ModifyColumns applies the filter after this returns.
void TBaseGridForm::ModifyDateTimeColumn(std::string value, EditInterfaceType kind, int field)
{
    const std::string title =
        mDataSource ? mDataSource->get_TitleAtIndex(static_cast<uint64_t>(BusinessObjectGrid->Col())) : "";
    TDateTimeInputForm dialog(nullptr, value, kind, title, MDateTime::msMaxDate);
    if (dialog.ShowModal() == mrOk)
        ApplyColumnChanges(field, value);
}
