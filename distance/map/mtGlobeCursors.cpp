#include "mtGlobeCursors.h"

#include <QPixmap>
#include <QString>

#include <map>

namespace {

struct TCursorPicture
{
    std::int32_t Number;
    const char *Resource;
    int HotX;
    int HotY;
};

// The hot spot is where the cursor points: the fingertip, the middle of the
// closed hand, the centre of the lens, the crossing of the hair lines.
constexpr TCursorPicture CursorPictures[] = {
    {crGlobeHand, ":/cursors/hand.png", 10, 1},
    {crGlobeHandDown, ":/cursors/hand_down.png", 15, 15},
    {crGlobeZoomIn, ":/cursors/zoomin.png", 12, 12},
    {crGlobePolygonPoint, ":/cursors/polygonpoint.png", 15, 15},
};

// The stand-in for the screen object's cursor list, which is process-wide.
std::map<std::int32_t, QCursor> &RegisteredCursors()
{
    static std::map<std::int32_t, QCursor> cursors;
    return cursors;
}

} // namespace

void RegisterGlobeCursors()
{
    for (const TCursorPicture &picture : CursorPictures) {
        const QPixmap pixmap(QString::fromLatin1(picture.Resource));
        if (pixmap.isNull()) {
            RegisteredCursors().erase(picture.Number);
            continue;
        }
        RegisteredCursors()[picture.Number] = QCursor(pixmap, picture.HotX, picture.HotY);
    }
}

QCursor GlobeCursor(std::int32_t ANumber)
{
    if (ANumber == crGlobeSizeAll)
        return QCursor(Qt::SizeAllCursor);
    const auto found = RegisteredCursors().find(ANumber);
    return found == RegisteredCursors().end() ? QCursor(Qt::ArrowCursor) : found->second;
}
