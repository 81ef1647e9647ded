#pragma once
// Clearing information of one side of a match: trader, clearing firm, executing participant,
// account, position, hedge type, clearing mode and a post-trading instruction. The one
// trading-system record without the record header.

#include "DrexBaseObjects.h"
#include "MRPString.h"
#include "MRecord.h"
#include "MZString.h"
#include "TrdBaseBusiness.h"
#include "TrdBaseObject.h"
#include "TrdFirmName.h"

// The clearing (CMTA) firm: a text of at most 5 characters.
using TrdFirmCMTA = MZString<5, MValAccept>;

class TrdMatchClearingInfo
{
public:
    // (type, name, tag): one list for fields, constructors, walks, equality and tables.
#define TRDMATCHCLEARINGINFO_FIELDS(X)                                                                       \
    X((TrdTraderName), TraderId, "76")                                                                       \
    X((TrdFirmCMTA), ClearingDestination, "6001")                                                            \
    X((MZString<4, MValAccept>), ExecutingParticipant, "9150")                                               \
    X((TypeDrexAccountType), AccountType, "5077")                                                            \
    X((MZString<12, MValAlphaDigitWithSpace>), AccountNumber, "1")                                           \
    X((TypeTrdImlHandling), ImlHandling, "9104")                                                             \
    X((TypeDrexPositionType), PositionType, "77")                                                            \
    X((TypeDrexHedgeSpec), TraderType, "6003")                                                               \
    X((TypeDrexClearingMode), ClearingMode, "9105")                                                          \
    X((MRPString<50, ' ', MValAccept>), PostTradingInstruction, nullptr)
    M_RECORD_FIELDS(TRDMATCHCLEARINGINFO_FIELDS)

    TrdMatchClearingInfo() = default;
    // Each value copied whole; nothing is validated.
    TrdMatchClearingInfo(M_TRD_STRIP_FIRST(TRDMATCHCLEARINGINFO_FIELDS(M_TRD_PARAM)))
        : M_TRD_STRIP_FIRST(TRDMATCHCLEARINGINFO_FIELDS(M_TRD_INIT))
    {
    }

    // Names and tags; no text past the tables.
    M_RECORD_ATTRIBUTES(TRDMATCHCLEARINGINFO_FIELDS)
    static const char* GetTag(uint64_t i)
    {
        static const char* const tags[] = {TRDMATCHCLEARINGINFO_FIELDS(M_RECORD_FIELD_TAG)};
        return i < sizeof(tags) / sizeof(tags[0]) ? tags[i] : nullptr;
    }

    // No header walk; the class descriptor gives no lengths.
    M_RECORD_WALK_BODY_OF(TrdMatchClearingInfo, TRDMATCHCLEARINGINFO_FIELDS, MTObjectClassFunction, , ,
                          TRDMATCHCLEARINGINFO_FIELDS(M_RECORD_WALK_STATIC_DESCRIBED),
                          true TRDMATCHCLEARINGINFO_FIELDS(M_RECORD_EQUAL_FIELD))
    void ConstObjectIterator(MObjectFormat& format) const
    {
        const_cast<TrdMatchClearingInfo*>(this)->ObjectIterator(format);
    }
    M_DESC_FORMAT_MEMBERS
#undef TRDMATCHCLEARINGINFO_FIELDS
};
