// The choice of a cover's motif by the game's genre.
#include "tools/artgen/CoverMotifs.h"

#include "tools/artgen/SceneArt.h"

#include <utility>

namespace CoverMotifs {

namespace {

void motiflessSky(QPainter &p, const QRectF &r)
{
    SceneArt::nightSky(p, r, 4040);
    SceneArt::ribbons(p, r, 4041, 4);
    // Centred at 38% of the height, clear of the title box that cover() starts at 72%.
    SceneArt::brandMark(p, QPointF(r.center().x(), r.height() * 0.38), r.height() * 0.14);
}

} // namespace

// Returns a plain function pointer, never null, so the caller can invoke the result at once with
// its painter and rectangle.
Motif forGenre(const QString &genre)
{
    static const std::pair<const char *, Motif> byGenre[] = {
        {"Arena Shooter", arena},     {"Racing", racing},          {"Action", neonCity},
        {"Strategy", castle},         {"Simulation", mountainRescue}, {"Horror", hauntedWell},
        {"Adventure", seaVoyage},     {"Puzzle", clockwork},       {"Party", confetti},
        {"Management", skyHarbor},    {"Role-Playing", runeCircle}, {"Casual", planets},
    };
    // The comparison is exact, including case: "racing" or an empty genre matches no entry and
    // ends at motiflessSky.
    for (const auto &[name, motif] : byGenre)
        if (genre == QLatin1String(name))
            return motif;
    return motiflessSky;
}

} // namespace CoverMotifs
