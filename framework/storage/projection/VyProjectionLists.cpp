/*
 * Supplies two catalogues for projection choosers: projections as a description paired with a PROJ
 * operation name, and the ellipsoids PROJ itself knows, each with its identifier, major axis,
 * second parameter and name. Both are function-local statics, so each is built on the first call,
 * only once even with concurrent callers. The same reference is returned after that.
 */
#include "framework/storage/projection/VyProjectionLists.h"

#include <proj.h>

const std::vector<TVyProjectionEntry> &ProjectionList()
{
    // The descriptions are display texts kept exactly as written; the operation names are the
    // values a proj= line takes.
    static const std::vector<TVyProjectionEntry> list = {
        {QStringLiteral("Albers Equal Area"), QStringLiteral("aea")},
        {QStringLiteral("Airy"), QStringLiteral("airy")},
        {QStringLiteral("Bonne (Werner lat_1=90)"), QStringLiteral("bonne")},
        {QStringLiteral("Cassini"), QStringLiteral("cass")},
        {QStringLiteral("Central Cylindrical"), QStringLiteral("cc")},
        {QStringLiteral("Equal Area Cylindrical"), QStringLiteral("cea")},
        {QStringLiteral("Eckert IV"), QStringLiteral("eck4")},
        {QStringLiteral("Eckert V"), QStringLiteral("eck5")},
        {QStringLiteral("Eckert VI"), QStringLiteral("eck6")},
        {QStringLiteral("General Sinusoidal Series"), QStringLiteral("gn_sinu")},
        {QStringLiteral("Internation Map of the World Polyconic"), QStringLiteral("imw_p")},
        {QStringLiteral("Lambert Azimuthal Equal Area"), QStringLiteral("laea")},
        {QStringLiteral("Lambert Conformal Conic"), QStringLiteral("lcc")},
        {QStringLiteral("Lambert Equal Area Conic"), QStringLiteral("leac")},
        {QStringLiteral("McBryde-Thomas Flat-Polar Sinusoidal"), QStringLiteral("mbtfps")},
        {QStringLiteral("Mercator"), QStringLiteral("merc")},
        {QStringLiteral("Miller Cylindrical"), QStringLiteral("mill")},
        {QStringLiteral("Mollweide"), QStringLiteral("moll")},
        {QStringLiteral("Oblique Mercator"), QStringLiteral("omerc")},
        {QStringLiteral("Orthographic"), QStringLiteral("ortho")},
        {QStringLiteral("Polyconic (American)"), QStringLiteral("poly")},
        {QStringLiteral("Sinusoidal (Sanson-Flamsteed)"), QStringLiteral("sinu")},
        {QStringLiteral("Stereographic"), QStringLiteral("stere")},
        {QStringLiteral("Transverse Cylindrical Equal Area"), QStringLiteral("tcea")},
        {QStringLiteral("Transverse Mercator"), QStringLiteral("tmerc")},
        {QStringLiteral("Two Point Equidistant"), QStringLiteral("tpeqd")},
        {QStringLiteral("Universal Polar Stereographic"), QStringLiteral("ups")},
        {QStringLiteral("Universal Transverse Mercator (UTM)"), QStringLiteral("utm")},
        {QStringLiteral("van der Grinten IV"), QStringLiteral("vandg4")},
        {QStringLiteral("Wagner IV"), QStringLiteral("wag4")},
        {QStringLiteral("Wagner V"), QStringLiteral("wag5")},
        {QStringLiteral("Wagner VII"), QStringLiteral("wag7")},
    };
    return list;
}

const std::vector<TVyEllipsoidEntry> &EllipsoidList()
{
    // An immediately invoked lambda fills the list, so the static can stay const.
    static const std::vector<TVyEllipsoidEntry> list = [] {
        std::vector<TVyEllipsoidEntry> result;
        // PROJ's table ends with an entry whose id is null, and the check on e guards against a
        // null table. Each text is copied into a QString, so the list does not refer to PROJ's
        // storage.
        for (const PJ_ELLPS *e = proj_list_ellps(); e && e->id; ++e)
            result.push_back({QString::fromLatin1(e->id), QString::fromLatin1(e->major),
                              QString::fromLatin1(e->ell), QString::fromLatin1(e->name)});
        return result;
    }();
    return list;
}
