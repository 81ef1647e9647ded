#pragma once

#include "Agreement.h"
#include "TradeAllocationTypes.h"

// A firm's stored allocation template, picked by its quick id: the give-up firm and the
// account data an allocation made with it gets.
class AllocationKey : public BaseBusiness
{
public:
#define ALLOCATIONKEY_FIELDS(X)                                                                              \
    X((TypeQuickId), QuickId)                                                                                \
    X((::BaseKey), FirmBaseKey)                                                                              \
    X((TypeClassModel), ClassModelCode)                                                                      \
    X((TypeSubAccount), SubAccount)                                                                          \
    X((::BaseKey), GiveUpFirmBaseKey)                                                                        \
    X((TypeClientAccountNumber), ClientAccountNumber)                                                        \
    X((MBool), ExchangeRecord)                                                                               \
    X((MBool), ManualAllocation)                                                                             \
    X((MBool), OverridePostingAction)                                                                        \
    X((TypePostingAction), PostingAction)                                                                    \
    X((MBool), OverrideAccountType)                                                                          \
    X((TypeAccountType), AccountType)                                                                        \
    X((MBool), OverrideHedgeSpecCode)                                                                        \
    X((TypeHedgeSpecCode), HedgeSpecCode)
    M_BUSINESS_RECORD(AllocationKey, BaseBusiness, ALLOCATIONKEY_FIELDS)

    // The record a key is looked up by: quick id, owning firm and class model.
    AllocationKey(const TypeQuickId& quickId, const ::BaseKey& firm, const TypeClassModel& classModel)
        : QuickId(quickId), FirmBaseKey(firm), ClassModelCode(classModel)
    {
    }

    // False when the client account number is a wildcard ("!", "*" or "?" alone): the
    // allocation keeps its own.
    bool OverrideClientAccountNumber() const;
    // False when the sub-account is a wildcard ('!', '*' or '?' followed by two blanks).
    bool OverrideSubAccount() const;

    // Applies the key to an allocation's fields: the give-up firm always, the client
    // account number and sub-account unless wildcards, the posting action, account type
    // and hedge spec code only where their override flag is set.
    template <class GiveUp>
    void Apply(GiveUp& giveUpFirm, TypeClientAccountNumber& clientAccountNumber, TypeSubAccount& subAccount,
               TypePostingAction& postingAction, TypeAccountType& accountType,
               TypeHedgeSpecCode& hedgeSpecCode) const
    {
        giveUpFirm = GiveUpFirmBaseKey;
        if (OverrideClientAccountNumber())
            clientAccountNumber = ClientAccountNumber;
        if (OverrideSubAccount())
            subAccount = SubAccount;
        if (OverridePostingAction)
            postingAction = PostingAction;
        if (OverrideAccountType)
            accountType = AccountType;
        if (OverrideHedgeSpecCode)
            hedgeSpecCode = HedgeSpecCode;
    }
};
