#pragma once

#include "TVLXGridForm.h"

#include <cstdint>
#include <string>

// The data window of the command history (window kind 3): every command-history line of the
// session, read-only, with a details view of a line. Each feed hands it only the lines that
// are new or changed since the last one.
class TVLXCommandHistoryGridForm : public TVLXGridForm
{
    Q_OBJECT
public:
    TVLXCommandHistoryGridForm(QWidget* owner, InterfaceView* dataSource, VLXEventManager& session,
                               TitleManager* titleManager, ClearingTypeManager& clearingTypes,
                               BaseGridConfig* config, ChildType kind);

    // The description text of the line of a displayed row, as its details view shows it
    // (before the lines are sorted).
    std::string GetDetailsText(int row);

    bool EditBusinessObjectRecord(int row) override;
    void UpdateClientData() override;

    void CopyActionUpdate(TAction* action);
    void NewRowActionUpdate(TAction* action);
    void DeleteActionUpdate(TAction* action);

protected:
    // Wide enough for the usual texts of the description, the error message and the
    // enumerations, whose titles are shorter than their values.
    int OpeningColumnWidth(uint64_t field) override;

private:
    // The new-data message: nothing to do when no line changed and no full load came.
    LRESULT WMNewData(WPARAM wParam, LPARAM lParam);

    uint64_t mLoadedRows = 0;
};
