#pragma once
// Attributes of the instrument-group record, in attribute order: (type, name, tag).
// Included by TrdGroup.h; TrdGroup.cpp builds the walks and tables from it.

#define TRDGROUP_FIELDS(X)                                                                                   \
    X((TypeGroup), Name, "6004")                                                                             \
    X((MZString<50, MValAccept>), SystemRulesName, "20021")                                                  \
    X((TypeDrexGroupState), CurrentState, "6012")                                                            \
    X((MZString<50, MValAccept>), CpuName, "20022")                                                          \
    X((TypeDrexTradingPrivilege), TradingPrivilege, "20043")                                                 \
    X((MZString<50, MValAccept>), DayScheduleName, "20032")                                                  \
    X((MZString<256, MValAccept>), Description, "10003")                                                     \
    X((MZString<30, MValAccept>), UnderlyingSymbol, "311")                                                   \
    X((TypeClassFormat), ClassFormat, "20060")                                                               \
    X((TypeTrdInt32), MaxNbTrades, "20053")                                                                  \
    X((TypeTrdInt32), MinTradeVolume, "20054")                                                               \
    X((TypeTrdGroupFlags), Flags, "600")                                                                     \
    X((TypeIsin), LastIsin, "6176")                                                                          \
    X((::MemTblIdentifier), SystemRulesMemId, nullptr)                                                       \
    X((::MemTblIdentifier), CpuMemId, nullptr)                                                               \
    X((::MemTblIdentifier), DayScheduleMemId, nullptr)                                                       \
    X((MBool), StaticUpdate, nullptr)                                                                        \
    X((TypeTrdInt32), OpeningMMProtMaxTradedInst, "1438")                                                    \
    X((TypeTrdInt32), OpeningMMProtMaxVolume, "1439")                                                        \
    X((TypeTradingPrice), OpeningMMProtK, "1440")                                                            \
    X((MFloat<3, 0>), OpeningMMProtP, "1441")                                                                \
    X((TypeGroup), StrategyGroup, "6255")                                                                    \
    X((TypeTrdExchangeId), ExchangeId, "724")                                                                \
    X((TypeTrdCountryId), IsinCountry, "6477")                                                               \
    X((MZString<20, MValAlphaNumeric>), ClassSymbol, "6179")                                                 \
    X((TypeTradingPrice), UnderlyingPrice, "713")                                                            \
    X((TypeTrdUInt32), UnderlyingIssuerId, "5156")                                                           \
    X((MRPString<14, ' ', MValAccept>), UnderlyingIssuerName, "306")                                         \
    X((TypeDrexInstrumentType), UnderlyingInstrumentType, "2288")                                            \
    X((TypeTrdDeliveryType), DeliveryType, "624")                                                            \
    X((MZString<256, MValAccept>), UnderlyingSubscriptionParameter, "2289")                                  \
    X((MRPString<12, ' ', MValAccept>), UnderlyingExternalIsin, "2283")                                      \
    X((MRPString<7, ' ', MValAccept>), UnderlyingSedol, "5163")                                              \
    X((TypeDrexCallPutCodeSet), CallPutCodeSet, "209")                                                       \
    X((TypeTrdUInt32), MMPMaximumTradedVolume, "5250")                                                       \
    X((TypeTrdUInt32), MMPMinConfigForMaxTradedVolume, "5251")                                               \
    X((TypeTrdUInt32), MMPMaximumTradedValue, "5252")                                                        \
    X((TypeTrdUInt32), MMPMinConfigForMaxTradedValue, "5253")                                                \
    X((TypeTrdUInt32), MMPCalculationTimeInterval, "5224")                                                   \
    X((TypeTrdUInt32), MMPMaxCalculationTimeInterval, "5225")                                                \
    X((TypeTrdUInt32), MMPDeltaMaxVolume, "5256")                                                            \
    X((TypeTrdUInt32), MMPMinConfigDeltaMaxVolume, "5257")                                                   \
    X((TypeTrdUInt32), MMPDeltaMaxValue, "5258")                                                             \
    X((TypeTrdUInt32), MMPMinConfigDeltaMaxValue, "5259")                                                    \
    X((TypeTrdUInt32), DefaultContractSize, "6164")                                                          \
    X((TypeTrdInt32), BillLmt1, nullptr)                                                                     \
    X((TypeTrdInt32), BillLmt2, nullptr)                                                                     \
    X((TypeTrdInt32), MMPMinConfigForMaxNbTrades, "5298")                                                    \
    X((TypeTrdInt32), MMPMinConfigForMinTradeVolume, "5299")                                                 \
    X((TypeTrdInt32), PositionLimit, "746")                                                                  \
    X((TypeGroup), MasterGroupId, "740")                                                                     \
    X((MZString<50, MValAccept>), MasterGroupDefinition, "5362")                                             \
    X((TypeTrdUnderlyingEventSet), UnderlyingEventSet, "2609")                                               \
    X((TypeTrdProductSegment), ProductSegment, "5656")                                                       \
    X((TypeDrexGroupLULDStatus), LULDStatus, "675")                                                          \
    X((MZString<30, MValAccept>), InstrumentIdentifier, "479")                                               \
    X((MZString<30, MValAccept>), InstrumentID_PrimaryProvider, "475")                                       \
    X((MZString<30, MValAccept>), InstrumentID_SecondaryProvider, "476")                                     \
    X((TypeTrdExternalProvider), PrimaryProvider, "477")                                                     \
    X((TypeTrdExternalProvider), SecondaryProvider, "478")                                                   \
    X((TypeTrdInt32), NumberHistoricDays, "474")                                                             \
    X((MFloat<4, 0>), BaseMarginRate, "6602")                                                                \
    X((MFloat<3, 0>), NettingPercent, "6601")                                                                \
    X((TypeTrdMessageFamily), DefaultMessageFamily, "1842")                                                  \
    X((MFloat<4, 0>), DefaultFixedRate, "6616")                                                              \
    X((TypeTradingPrice), DefaultNotionalPrincipalAmount, "1366")                                            \
    X((TypeTrdFrequency), DefaultPaymentFrequency, "5671")                                                   \
    X((TypeTrdFrequency), DefaultResetFrequency, "5672")                                                     \
    X((TypeTrdUInt32), DefaultTenor, "5673")                                                                 \
    X((MZString<50, MValAccept>), PricingAlgoCascade, "2834")                                                \
    X((TypeTrdCycleIdSet), ReferenceCycleIdSet, "1880")                                                      \
    X((TypeTrdUInt32), DrillThroughTicksAtOpen, "1971")                                                      \
    X((TypeTrdUInt32), DrillThroughTicksInTrading, "1972")                                                   \
    X((TypeTrdUInt32), MMPPercentOfQuote, "5281")                                                            \
    X((TypeTrdUInt32), MMPMinConfigPercentOfQuote, "5282")                                                   \
    X((TypeTrdTopLimit), TOPMaximumNumberOfTradesLimit, "2422")                                              \
    X((TypeTrdTopLimit), TOPMaximumTradedVolumeLimit, "2423")                                                \
    X((MEFloat<4, 9999999990000ll>), TOPMaximumTradedValueLimit, "2424")                                     \
    X((TypeTrdTopLimit), TOPDeltaMaxVolumeLimit, "2425")                                                     \
    X((MEFloat<4, 9999999990000ll>), TOPDeltaMaxValueLimit, "2427")                                          \
    X((TypeTrdUInt32), TOPCalculationTimeInterval, "2426")                                                   \
    X((TypeTrdRiskLimitAction), TOPAction, "2421")                                                           \
    X((MChar), DiffusionFamily, "1904")                                                                      \
    X((TypeTrdUInt32), DefaultStrategyLegPriority, "20009")                                                  \
    X((TypeTrdUInt32), InstrumentCreationTableKey, "1603")                                                   \
    X((MDateTime), UnderlyingPriceUpdateDateTime, "2428")                                                    \
    X((TypeTradingPrice), UnderlyingLastSale, "4067")                                                        \
    X((MDateTime), UnderlyingLastSaleUpdateDateTime, "3029")                                                 \
    X((MDateTime), LastInstrumentCreationDateTime, "2429")                                                   \
    X((TrdArray<MDate, 2>), NextTradingDays, "5080")                                                         \
    X((TypeGroup), AssociatedGroup, "3051")                                                                  \
    X((TypeTrdPricingSource), ExternalPricingSource, "2514")                                                 \
    X((TypeTradingPrice), ExternalPrice, "2616")                                                             \
    X((TypeTrdUInt32), FirstDeclarationDeltaDays, "1528")                                                    \
    X((TypeTrdUInt32), LastDeclarationDeltaDays, "1529")                                                     \
    X((TypeTrdUInt32), FirstNoticeDeltaDays, "5228")                                                         \
    X((TypeTrdUInt32), LastNoticeDeltaDays, "5229")                                                          \
    X((TypeTrdUInt32), FirstTenderDeltaDays, "1530")                                                         \
    X((TypeTrdUInt32), LastTenderDeltaDays, "1531")                                                          \
    X((TypeTrdUInt32), LastTradingDateDeltaDays, "7567")                                                     \
    X((MFloat<3, 0>), PmrtOpenInterestPercentageChange, "3089")                                              \
    X((TypeTradingPrice), UnderlyingOpeningPrice, "6288")                                                    \
    X((TypeGroup), IGStrategyGroup, "2810")                                                                  \
    X((MFloat<3, 0>), MaxMarginVariationPct, "2814")                                                         \
    X((TypeTrdUInt32), RepoRateNbProductInAndOutTheMoney, "2833")                                            \
    X((TypeTrdUInt32), RepoRateSpreadValidationKey, "9955")
