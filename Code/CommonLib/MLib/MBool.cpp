/*
 * Offers a boolean column the choices "false" and "true" and checks entered text against them.
 */
#include "MBool.h"

#include <strings.h>

void MBool::InterfaceSetup(MInterface& column)
{
    static const char* const names[] = {"false", "true"};
    column.SetInterfaceType(EditInterfaceChoice);
    column.SetValueList(names, 2);
}

const char* MBool::InterfaceValidate(const char* text)
{
    if (!text || !*text)
        return "Invalid string!";
    // One letter, t or f in either case, is enough; anything longer must be the whole word.
    if (!text[1])
    {
        const char c = text[0];
        return c == 't' || c == 'T' || c == 'f' || c == 'F' ? nullptr : "Invalid value!";
    }
    return strcasecmp(text, "true") == 0 || strcasecmp(text, "false") == 0 ? nullptr : "Invalid value!";
}
