/*
 * A plain value record whose single field list is expanded into members, constructors, walks,
 * equality and lookup tables, with the TrdBaseObject header walked ahead of its own fields.
 */
#pragma once
// Board-lot item: the board-lot quantity that applies from a price on, in one board-lot table.

#include "MZString.h"
#include "TrdBaseObject.h"
#include "TrdValueTypes.h"
#include "TypeTradingPrice.h"

class TrdBoardLotItem : public TrdBaseObject
{
public:
// Flags and BoardLotTableMemId have no tag, so GetTag(3) and GetTag(4) return null and
// GetTagLength gives 0, while GetAttributeLength still gives 5 and 18.
#define TRDBOARDLOTITEM_FIELDS(X)                                                                            \
    X((MZString<50, MValAccept>), BoardLotTableName, "20011")                                                \
    X((TypeTradingPrice), MinPrice, "20012")                                                                 \
    X((TypeTrdInt32), BoardLotQuantity, "6007")                                                              \
    X((MZString<1000, MValAccept>), Flags, nullptr)                                                          \
    X((::MemTblIdentifier), BoardLotTableMemId, nullptr)
    M_TRD_DEFAULT_CONSTRUCTOR(TrdBoardLotItem)
    M_TRD_RECORD(TrdBoardLotItem, TRDBOARDLOTITEM_FIELDS, MTObjectClassFunction)
#undef TRDBOARDLOTITEM_FIELDS
};
