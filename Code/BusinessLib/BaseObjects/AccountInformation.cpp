/*
 * Generates the record's walks, equality and attribute table from its field list, and copies an
 * allocation key's values into the account fields.
 */
#include "AccountInformation.h"

M_BUSINESS_RECORD_DEFINE(AccountInformation, BaseBusiness, ACCOUNTINFORMATION_FIELDS)

void AccountInformation::AdjustWithAllocationKey(const AllocationKey& key)
{
    GiveUpFirmBaseKey = key.GiveUpFirmBaseKey;
    if (key.OverrideAccountType)
        AccountType = key.AccountType;
    SubAccount = key.SubAccount;
    if (key.OverridePostingAction)
        PostingAction = key.PostingAction;
    if (key.OverrideHedgeSpecCode)
        HedgeSpec = key.HedgeSpecCode;
    // A key number of "*" keeps this record's number; "*1" replaces it.
    if (key.OverrideClientAccountNumber())
        ClientAccountNumber = key.ClientAccountNumber;
    AllocationKeyBaseKey = key.BaseKey;
}
