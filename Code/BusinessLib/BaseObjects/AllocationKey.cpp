/*
 * Tells wildcard key values, which leave the target's own value in place, from real ones, and
 * generates the record's walks, equality and attribute table.
 */
#include "AllocationKey.h"

namespace
{
bool IsWildcard(char c)
{
    return c == '!' || c == '*' || c == '?';
}
} // namespace

bool AllocationKey::OverrideClientAccountNumber() const
{
    const char* text = ClientAccountNumber.c_str();
    // The wildcard must be the whole text: "*" gives false, "*1" true.
    return !(IsWildcard(text[0]) && text[1] == '\0');
}

bool AllocationKey::OverrideSubAccount() const
{
    const char* text = SubAccount.GetBuffer();
    return !(IsWildcard(text[0]) && text[1] == ' ' && text[2] == ' ');
}

M_BUSINESS_RECORD_DEFINE(AllocationKey, BaseBusiness, ALLOCATIONKEY_FIELDS)
