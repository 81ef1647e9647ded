/*
 * Builds trade-allocation records from a row index alone, so any two runs work on the same data,
 * and encodes them into one contiguous string with a position and size for each body. TDownload
 * drives this: it calls its Make function per index, walks the record into a writer through
 * ObjectIterator and appends the written bytes. FieldsOf sends the same kind of walk into a
 * visitor that writes nothing and only counts.
 */
#pragma once
// The trade-allocation rows of a download and their wire bodies, and a count of the fields a
// record's walk offers, shared by the decode benchmarks.

#include "BroadcastTradeAllocation.h"
#include "MMsgFormat.h"
#include "MObjectFormat.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace
{
MDateTime At(int64_t milliseconds)
{
    MDateTime time;
    // Scales milliseconds by 1,000,000: 1797400000000 becomes 1797400000000000000. Inputs above
    // about 9223372036854 would overflow int64_t.
    time.SetValue(milliseconds * 1000000);
    return time;
}

// A realistic row i of a download: every text filled, numbers and keys varying.
BroadcastTradeAllocation MakeRow(int32_t i)
{
    char text[64];
    BroadcastTradeAllocation r(BaseKey(7, 1000 + i));
    r.CreationDate = At(1797400000000 + i);
    r.UpdateSession = 7;
    r.StrikePrice = 1250000 + i % 100;
    r.CallPutCode.Set(static_cast<unsigned char>(i % 2));
    r.ClassModel.Set(2);
    // The int64_t operand makes the multiplication 64-bit; two plain ints would overflow.
    // 1797379200 is exactly 20803 times 86400, so the value falls on a whole day.
    r.DeliveryDate.SetValue(int64_t{1797379200} * 1000000000);
    // Symbols repeat every 5000 rows: rows 3 and 5003 both give "QPX 00003 C125".
    std::snprintf(text, sizeof text, "QPX %05d C125", i % 5000);
    r.TradeSymbol = text;
    r.AllocationSymbol = text;
    r.TradeVolume = 10 + i % 90;
    r.TradePrice = 123400 + i % 1000;
    r.ExecutionDateTime = At(1797410000000 + i);
    r.CancellationDateTime = At(0);
    r.TradingNo = "TRD0001234";
    r.PartOfNbLegs = 1;
    r.DeltaOrdersSeconds = i % 60;
    r.AllocationPrice = 1234000000 + i % 1000;
    r.ClearingNo = 400000 + i;
    r.AllocationType.Set(4);
    r.ClassSymbol = "QPXO";
    r.UnderlyingSymbol = "QPX";
    r.AllocationVolume = 10 + i % 90;
    r.AccountType.Set(static_cast<unsigned char>(i % 5));
    r.ClientAccountNumber = TypeClientAccountNumber(std::string("ACC") + std::to_string(i % 9000));
    r.SubClearingNo = i % 10;
    r.ClearingStatus.Set(static_cast<unsigned char>(i % 9));
    r.TradeIdentifier = 500000 + i;
    // Every third row names the TradeIdentifier of the row before it: row 3 gets 500002, which row
    // 2 carries. Row 0 gets 499999, which no row from 0 upward has.
    r.PreviousAllocationIdentifier = i % 3 ? 0 : 499999 + i;
    r.QuickId = "QK01";
    r.ClearingFirm = "CF12";
    r.TraderIdentification = "0ABCDXY";
    r.FirmIdentification = TypeFirmIdentification("0123");
    r.OppositeTraderIdentification = "0EFGHZW";
    r.OppositeFirmIdentification = TypeFirmIdentification("0456");
    r.OrderDateTime = At(1797409000000 + i);
    r.Verb.Set(static_cast<unsigned char>(i % 2));
    r.ClearingType.Set(static_cast<unsigned char>(i % 3));
    r.OriginalVolume = 10 + i % 90;
    std::snprintf(text, sizeof text, "O%07d", i);
    r.OrderNumber = text;
    r.OrderType.Set(2);
    r.GiveUpFirm = TypeFirmIdentification(i % 4 ? "" : "0789");
    r.SubAccount = "S1";
    r.Sico = "SICO01";
    r.TradeMarker.Set('A');
    r.UserId = "trader01";
    r.CMTA = "12345";
    r.ClientOwnerData = "ORDER-1#memo";
    r.StrategyTradeNumber = "1234";
    r.MatchNumber = "M0001";
    r.AllocationSico = "ASICO1";
    r.UniqueTradeId = "123456789";
    r.Exposed.Set('N');
    // Must follow the assignment of AllocationPrice, which it copies.
    r.OriginalPrice = r.AllocationPrice;
    r.TransactionFlags.Set(static_cast<uint32_t>(i % 4));
    return r;
}

// The bodies of a download of count records made by Make (by default trade-allocation
// rows), back to back.
template <class Record = BroadcastTradeAllocation, Record (*Make)(int32_t) = MakeRow> struct TDownload
{
    std::string mBytes;
    // Offsets are 32-bit, so mBytes has to stay below 4 GiB.
    std::vector<std::pair<uint32_t, uint32_t>> mBodies; // offset, length

    explicit TDownload(int32_t count)
    {
        MMsgWriter writer;
        // 512 bytes per row is only a reservation; longer bodies make the string grow. A negative
        // count turns into a huge size here and reserve throws.
        mBytes.reserve(static_cast<size_t>(count) * 512);
        mBodies.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
        {
            Record row = Make(i);
            writer.Reset();
            row.ObjectIterator(writer);
            // Recorded before the append, while the size of mBytes is still the start of this
            // body. Bodies of 300 and 310 bytes give (0, 300) and (300, 310).
            mBodies.emplace_back(static_cast<uint32_t>(mBytes.size()),
                                 static_cast<uint32_t>(writer.GetBufferLen()));
            mBytes.append(writer.GetBuffer(), writer.GetBufferLen());
        }
    }
};

using Download = TDownload<>;
// Counts the fields a walk offers.
class FieldCounter : public MObjectFormat
{
public:
    FieldCounter() : MObjectFormat(true, true) {}
    void ClassStart(MObjectClassFunction&) override {}
    bool ClassAttribute() override { return true; }
    void AddFunction(MObjectFunction&) override { ++mFields; }
    void ClassEnd() override {}
    void LoopStart(MObjectClassFunction&) override {}
    bool LoopItem() override { return true; }
    void LoopEnd() override {}
    // Adds up over all walks made with the same counter, as nothing sets it back to zero.
    int64_t mFields = 0;
};

// Takes the record by value, so the walk runs on a copy, and uses a new counter for each call.
template <class Record> int64_t FieldsOf(Record record)
{
    FieldCounter counter;
    record.ObjectIterator(counter);
    return counter.mFields;
}

} // namespace
