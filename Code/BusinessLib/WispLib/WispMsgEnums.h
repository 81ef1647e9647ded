/*
 * Ties multi-character message keys to enumerations and names the lookup type for each; the key
 * width and entry count in an alias must agree with its key table.
 */
#pragma once
// Key-coded vocabularies of Wisp messages: message types, error codes, content markers, global
// events and notification description codes.

#include "MEnumString.h"
#include "SharedEnumNames.h"

// Two-character keys, looked up through Key2LookupPolicy where the other aliases here use
// DefaultLookupPolicy.
MENUM_KEYS(EnumWispMsgType, WispMsgTypeString, WispMsgTypeKey, 311);
using TypeWispMsgType = MEnumString<2, EnumWispMsgType, 311, Key2LookupPolicy<EnumWispMsgType, 311>>;

MENUM_KEYS(EnumWispErrorCode, WispErrorCodeString, WispErrorCodeKey, 273);
using TypeWispErrorCode =
    MEnumString<4, EnumWispErrorCode, 273, DefaultLookupPolicy<4, EnumWispErrorCode, 273>>;

MENUM_KEYS(enumWispContentType, WispContentTypeString, WispContentTypeKey, 33);
using TypeWispContentType =
    MEnumString<2, enumWispContentType, 33, DefaultLookupPolicy<2, enumWispContentType, 33>>;

// Names and keys come from shared tables, so a change there also changes this enumeration and its
// count of 24.
MENUM_SHARED_KEYS(EnumWispGlobalEvent, WispGlobalEventString, WispGlobalEventKey, GlobalEventNames,
                  GlobalEventKeys);
using TypeWispGlobalEvent =
    MEnumString<2, EnumWispGlobalEvent, 24, DefaultLookupPolicy<2, EnumWispGlobalEvent, 24>>;

MENUM_KEYS(EnumWispNotificationDescCode, WispNotificationDescCodeString, WispNotificationDescCodeKey, 35);
using TypeWispNotificationDescCode = MEnumString<4, EnumWispNotificationDescCode, 35,
                                                 DefaultLookupPolicy<4, EnumWispNotificationDescCode, 35>>;
