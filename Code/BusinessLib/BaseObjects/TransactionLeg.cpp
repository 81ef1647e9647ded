/*
 * Expands the out-of-class part of TransactionLeg from its field list.
 */
#include "TransactionLeg.h"

M_BUSINESS_RECORD_DEFINE(TransactionLeg, BaseBusiness, TRANSACTIONLEG_FIELDS)
