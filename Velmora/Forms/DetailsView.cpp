/*
 * Runs a parentless form that lives only for the call.
 */
#include "DetailsView.h"

#include "TGenericBOForm.h"

void ShowRecordDetails(const std::string& text, const std::string& caption)
{
    TGenericBOForm form(nullptr, text, true);
    form.SetCaption(caption);
    form.ShowModal();
}
