/*
 * Checks the text and equality of three row types, each built from a plain record. The expected
 * text starts from the record's own stream, so only the appended display fields are spelled out.
 */
#include "LoggerBase.h"
#include "SAgreement.h"
#include "SAllocationKey.h"
#include "SBroadcastTradeAllocation.h"

#include <gtest/gtest.h>

#include <string>

// A row form describes its record first, then its own fields under their names; copying and
// equality cover both.
TEST(RowForms, RecordFieldsThenDisplayFields)
{
    Agreement agreement(BaseKey(10, 11), BaseKey(20, 21), TypeClassModel());
    agreement.BaseKey = BaseKey(1, 2);
    SAgreement row(agreement, TypeFirmIdentification("FIRM"), TypeFirmIdentification());
    std::string record = LoggerBase::GetDataStream(agreement);
    EXPECT_EQ(LoggerBase::GetDataStream(row), record + ",FirmSymbol [FIRM],SourceFirmSymbol []");
    EXPECT_EQ(row.GetRecord(), agreement);
    SAgreement copy = row;
    EXPECT_EQ(copy, row);
    // Only a display field changes here; the records still match, so equality has to look beyond
    // the record.
    copy.SourceFirmSymbol = TypeFirmIdentification("0042");
    EXPECT_NE(copy, row);

    AllocationKey key(TypeQuickId("QK1"), BaseKey(10, 11), TypeClassModel());
    SAllocationKey keyRow(key, TypeFirmIdentification("FIRM"), TypeFirmIdentification("000*"));
    record = LoggerBase::GetDataStream(key);
    EXPECT_EQ(LoggerBase::GetDataStream(keyRow), record + ",FirmSymbol [FIRM],GiveUpFirmSymbol [000*]");
    EXPECT_EQ(SAllocationKey(key).FirmSymbol.GetSize(), 0u);

    BroadcastTradeAllocation trade(BaseKey(5, 6));
    // No display values are passed to this row, so ORDER and MEMO must be set on the trade before
    // the row is built from it.
    trade.SetOwnerData("ORDER", "MEMO");
    SBroadcastTradeAllocation tradeRow(trade);
    record = LoggerBase::GetDataStream(trade);
    EXPECT_EQ(LoggerBase::GetDataStream(tradeRow), record + ",ClientOrderId [ORDER],ClientMemo [MEMO]");
}
