#pragma once
// Attributes of the instrument record, in attribute order: (type, name, tag). Static walks
// describe prices as their base number and the specialist trader as an 8-character text.
// Included by TrdInstrument.h; TrdInstrument.cpp builds the walks and tables from it.

#define TRDINSTRUMENT_FIELDS(X)                                                                              \
    X((TypeIsin), Isin, "6176")                                                                              \
    X((MZString<30, MValAccept>), ExternalSymbol, "6146")                                                    \
    X((MZString<6, MValAccept>), Filler, nullptr)                                                            \
    X((MZString<6, MValAccept>), Sico, "20023")                                                              \
    X((MBool), ActiveStatus, "966")                                                                          \
    X((TypeDrexInstrumentAuthorization), Authorization, "20024")                                             \
    X((TypeDrexInstrumentStatus), Status, "6034")                                                            \
    X((TypeTrdInt32), BoardLotQuantity, "6007")                                                              \
    X((TypeTrdInt32), MinimumQuantity, "6062")                                                               \
    X((TypeTrdInt32), MaximumQuantity, "6063")                                                               \
    X((TypeTradingPrice), HighLimit, "6053")                                                                 \
    X((TypeTradingPrice), LowLimit, "6054")                                                                  \
    X((TypeTradingPrice), ReferencePrice, "6090")                                                            \
    X((TypeTradingPrice), TickPrice, "6065")                                                                 \
    X((MDateWithNullTime), ActivationDate, "6051")                                                           \
    X((MDateWithNullTime), ExpirationDate, "432")                                                            \
    X((TrdArray<TypeIsin, 40>), Legs, "7000")                                                                \
    X((TrdArray<TypeTrdInt32, 40>), Weights, "7500")                                                         \
    X((TypeGroup), GroupName, "6004")                                                                        \
    X((MZString<20, MValAlphaNumeric>), ClassSymbol, "6179")                                                 \
    X((TypeDrexInstrumentType), InstrumentType, "167")                                                       \
    X((TypeTradingPrice), StrikePrice, "202")                                                                \
    X((MChar), StrikePriceCode, "203")                                                                       \
    X((MDate), SettlementDate, "64")                                                                         \
    X((TypeText2), MarketFlowIndicator, "6073")                                                              \
    X((MDate), SymbolDate, "6162")                                                                           \
    X((TypeTrdInt32), ContractSize, "6164")                                                                  \
    X((MDate), FirstActiveDate, "20059")                                                                     \
    X((MZString<30, MValAccept>), UnderlyingSymbol, "311")                                                   \
    X((TypeDrexCallPutCode), CallPutCode, "201")                                                             \
    X((TypeDrexStrategyType), StrategyType, "6078")                                                          \
    X((TypeIsin), UnderlyingIsin, "312")                                                                     \
    X((TypeTradingPrice), Dividend, "720")                                                                   \
    X((MDate), ExDividendDate, "722")                                                                        \
    X((TypeTradingPrice), AuctionTick, "20055")                                                              \
    X((MZString<500, MValAccept>), StrategyLegsDetails, "6531")                                              \
    X((TypeOptionType), OptionType, "206")                                                                   \
    X((::MemTblIdentifier), GroupMemId, nullptr)                                                             \
    X((MDateTime), LastRfqTime, "961")                                                                       \
    X((MBool), StaticUpdate, nullptr)                                                                        \
    X((MDateTime), NormalStateDateTime, "2142")                                                              \
    X((::MemTblIdentifier), ClassMemId, nullptr)                                                             \
    X((TypeTrdActiveLevel), ActiveLevel, "962")                                                              \
    X((MZString<10, MValAccept>), ContractSizeMemo, "1043")                                                  \
    X((TypeTrdInt32), OpenInterest, "5031")                                                                  \
    X((TypeDrexStrategyCode), StrategyCode, "6420")                                                          \
    X((TypeTrdCycleId), CurrentCycleId, "714")                                                               \
    X((MChar), CorporateAction, "1243")                                                                      \
    X((TypeTradingPrice), TickValue, "5065")                                                                 \
    X((MRPString<12, ' ', MValAccept>), ExternalIsin, "6476")                                                \
    X((TypeTrdCurrencyId), Currency, "15")                                                                   \
    X((TypeTrdExoticOptionType), ExoticOptionType, "205")                                                    \
    X((TypeTrdProcessingFlagsSet), ProcessingFlags, "600")                                                   \
    X((TypeTrdUInt32), StrategyProfileKey, "4522")                                                           \
    X((MChar), MonthCode, nullptr)                                                                           \
    X((MFloat<3, 0>), CBOrderPriceVsControlAbovePct, "9819")                                                 \
    X((MFloat<3, 0>), CBOrderPriceVsControlBelowPct, "9818")                                                 \
    X((MFloat<3, 0>), CBTradeVsControlAbovePct, "9823")                                                      \
    X((MFloat<3, 0>), CBTradeVsControlBelowPct, "9822")                                                      \
    X((TypeTradingPrice), CBTradeVsControlAbove, "9821")                                                     \
    X((TypeTradingPrice), CBTradeVsControlBelow, "9820")                                                     \
    X((MFloat<3, 0>), CBTradeVsLastAbovePct, "9825")                                                         \
    X((MFloat<3, 0>), CBTradeVsLastBelowPct, "9824")                                                         \
    X((TypeTrdUInt32), CBTooDeepBuyOrder, "9827")                                                            \
    X((TypeTrdUInt32), CBTooDeepSellOrder, "9828")                                                           \
    X((TypeTradingPrice), CBControlPrice, "9826")                                                            \
    X((MIntX<int32_t, 2147483647, 0, 0>), BTFOutsideSpreadMinVolume, "5241")                                 \
    X((MIntX<int32_t, 2147483647, 0, 0>), BTFBlockMaxVolume, "5242")                                         \
    X((MFloat<3, 0>), BTFBlockOutsideSpreadDifference, "5283")                                               \
    X((MStringInt<4, '0', false, MBase10>), SpreadMultiplierPreOpening, "5290")                              \
    X((MStringInt<4, '0', false, MBase10>), SpreadMultiplierTrading, "5291")                                 \
    X((TypeTrdInstrumentAttribute), InstrumentAttribute, "228")                                              \
    X((TypeTrdDurationMode), DurationMode, "229")                                                            \
    X((TypeTrdDeliveryType), DeliveryType, "624")                                                            \
    X((MFloat<4, 0>), MarginMultiplier, "6600")                                                              \
    X((TypeTrdUInt32), NbConsecutiveDaysWithNoOpenInterest, "6613")                                          \
    X((TypeTradingPrice), Filler2, nullptr)                                                                  \
    X((TypeTradingPrice), Filler3, nullptr)                                                                  \
    X((MFloat<4, 0>), FixedRate, "6616")                                                                     \
    X((MDate), EffectiveDate, "827")                                                                         \
    X((TrdTraderName), SpecialistTrader, "96")                                                               \
    X((::MemTblIdentifier), SpecialistTraderMemId, nullptr)                                                  \
    X((TypeTrdInt32), OutstandingShares, "399")                                                              \
    X((TypeTradingPrice), EarningsPerShare, "97")                                                            \
    X((TypeTrdMessageFamily), MessageFamily, "1842")                                                         \
    X((TypeTradingPrice), NotionalPrincipalAmount, "1366")                                                   \
    X((TypeTrdFrequency), PaymentFrequency, "5671")                                                          \
    X((TypeTrdFrequency), ResetFrequency, "5672")                                                            \
    X((TypeTrdUInt32), Tenor, "5673")                                                                        \
    X((MDate), CashFlowAlignmentDate, "2509")                                                                \
    X((MDate), InitialEffectiveDate, "1852")                                                                 \
    X((MEFloatEmpty<10>), NetPresentValue, "2551")                                                           \
    X((MEFloatEmpty<10>), HistoricalCoupon, "2552")                                                          \
    X((MEFloatEmpty<10>), PriceAlignmentInterest, "2553")                                                    \
    X((MEFloatEmpty<10>), NextDayHistoricalCoupon, "2512")                                                   \
    X((MEFloatEmpty<10>), NextDayPriceAlignmentInterest, "2513")                                             \
    X((MEFloatEmpty<10>), PreviousDayNetPresentValue, "2541")                                                \
    X((MEFloatEmpty<10>), PreviousDayHistoricalCoupon, "2542")                                               \
    X((MEFloatEmpty<10>), PreviousDayPriceAlignmentInterest, "2543")                                         \
    X((TrdArray<MDate, 2>), PreviousForwardRateDates, "3230")                                                \
    X((TrdArray<MEFloatEmpty<10>, 2>), PreviousForwardRates, "3030")                                         \
    X((MDate), FirstPaymentDate, "2323")                                                                     \
    X((MDate), NextPaymentDate, "2324")                                                                      \
    X((MDate), PreviousPaymentDate, "2325")                                                                  \
    X((MDate), FirstResetDate, "2326")                                                                       \
    X((MDate), NextResetDate, "2327")                                                                        \
    X((MDate), PreviousResetDate, "2328")                                                                    \
    X((MEFloatEmpty<10>), HighResReferencePrice, "2329")                                                     \
    X((TypeTrdNotificationDescCode), NotificationDescCode, "68")                                             \
    X((TypeTrdUInt32), StrategyLegPriority, "20009")                                                         \
    X((TypeTrdUInt32), OutstandingDeliverableQty, "1623")                                                    \
    X((TypeTradingPrice), CBOrderPriceVsControlMinThreshold, "2434")                                         \
    X((TypeTradingPrice), CBTradeVsControlMinThreshold, "2435")                                              \
    X((TypeTradingPrice), CBTradeVsLastMinThreshold, "2436")                                                 \
    X((TypeTrdExternalProvider), PrimaryProvider, "477")                                                     \
    X((MZString<30, MValAccept>), InstrumentID_PrimaryProvider, "475")                                       \
    X((TypeTrdUInt32), CircuitBreakerItemKey, "4527")                                                        \
    X((TypeSico), AssociatedSico, "3059")                                                                    \
    X((TypeDrexCircuitBreakerStatus), CBStatus, "3079")                                                      \
    X((TypeTradingPrice), OpeningPrice, "5120")                                                              \
    X((MDate), OpenInterestDate, "2809")                                                                     \
    X((MDateTime), LastTradingDateTime, "2818")
