/*
 * Names the walked envelope members by position, so each array must keep the order of its field
 * list; an index past the end gives nullptr.
 */
#include "CommandFieldInstances.h"

const char* IdentifiedCommandAttributes::GetAttribut(uint64_t i)
{
    static const char* const names[] = {"IdentifiedCommand", "UserId"};
    return i < 2 ? names[i] : nullptr;
}

const char* ExternalCommandAttributes::GetAttribut(uint64_t i)
{
    static const char* const names[] = {"SystemBaseKey",   "UserBaseKey",      "UserInSequence",
                                        "UserOutSequence", "ClientIdentifier", "ClientSequenceNumber"};
    return i < 6 ? names[i] : nullptr;
}
