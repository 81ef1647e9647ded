#pragma once

#include "ClearingTypeManager.h"
#include "CommandHistoryTypes.h"
#include "TBaseGridForm.h"
#include "VLXClientData.h"

#include <cstdint>
#include <string>

class VLXEventManager;

// The base of the application's data windows: registered with the session's feed under its
// window kind, with the generic New, Copy and Delete actions and the window kind and
// application name in saved configurations.
class TVLXGridForm : public TBaseGridForm
{
    Q_OBJECT
public:
    TVLXGridForm(QWidget* owner, InterfaceView* dataSource, VLXEventManager& session,
                 TitleManager* titleManager, ClearingTypeManager& clearingTypes, BaseGridConfig* config,
                 ChildType kind, const std::string& className = "TVLXGridForm");

    void Init();
    int32_t GetChildId() const override { return mKind; }
    bool CanSaveConfig() const { return mKind == ChildTradeAllocation; }
    bool CanRemoveConfig() const { return mKind == ChildTradeAllocation; }
    const std::string& GetTemplateSection() const { return mTemplateSection; }

    bool CanCloseChildForm() override;
    void SaveChildId(BaseIniFile* ini) override;
    void SaveApplicationName(BaseIniFile* ini) override;
    void SetCustomGridColors(int col, int row) override;
    void SetFixedColumnWidth() override;
    std::string GetRecordStatusText(int index) override;
    // Pulls the session's pending rows of the window's kind into its data source.
    void UpdateClientData() override;

    virtual bool NewBusinessObject(int row);
    virtual bool DeleteBusinessObjectRecord(int row);
    virtual bool CanDelete(int row);
    virtual bool CanCopyRecord(int row);
    virtual bool CanCreate();

    // Writes the command-history line of a command about to be sent.
    void LogCommandHistoryLine(EditBOMode mode, EnumBusinessItemType item, int32_t sequence,
                               const std::string& description);

    void NewRowActionExecute(TAction*);
    void CopyActionExecute(TAction*);
    void DeleteActionExecute(TAction*);
    void NewRowActionUpdate(TAction* action);
    void CopyActionUpdate(TAction* action);
    void DeleteActionUpdate(TAction* action);

    TAction* NewRowAction;
    TAction* CopyAction;
    TAction* DeleteAction;

protected:
    // Connected, on live data and allowed to modify: what every generic action needs.
    bool SessionAllowsChanges() const;

    VLXEventManager& mSession;
    ClearingTypeManager& mClearingTypes;
    ChildType mKind;
    bool mActiveSelection = false;
};
