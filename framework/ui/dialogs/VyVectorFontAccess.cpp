#include "framework/ui/dialogs/VyVectorFontAccess.h"

TVyVectorFontAccess &VectorFontAccess()
{
    static TVyVectorFontAccess access;
    return access;
}
