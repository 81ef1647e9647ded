#pragma once

#include "Agreement.h"
#include "RowForm.h"
#include "TypeFirmIdentification.h"

// The client's row of an agreement: the agreement and the firm codes of its firm and source
// firm as stored when the row was made (empty when the firm was not stored).
class SAgreement : public Agreement
{
public:
#define SAGREEMENT_FIELDS(X)                                                                                 \
    X((TypeFirmIdentification), FirmSymbol) X((TypeFirmIdentification), SourceFirmSymbol)
    M_ROW_FORM(SAgreement, Agreement, SAGREEMENT_FIELDS)
#undef SAGREEMENT_FIELDS

    // The agreement with empty firm codes.
    explicit SAgreement(const Agreement& agreement) : Agreement(agreement) {}
};
