/*
 * Finds icons by number among the embedded files, decodes each once and draws it centred. The
 * other two functions go through iconResource, so they share its store of decoded images.
 */
#include "windows/framework/Icons.h"

#include "platform/resources/EmbeddedResources.h"

#include <QPainter>

#include <map>
#include <string>

QImage iconResource(short iconID) {
    static std::map<short, QImage> loaded;
    if (const auto it = loaded.find(iconID); it != loaded.end())
        return it->second;
    QImage image;
    const std::string name = "icons/" + std::to_string(iconID) + ".png";
    for (const vorn::EmbeddedFile& file : vorn::embeddedFiles())
        if (file.path == name) {
            image.loadFromData(reinterpret_cast<const uchar*>(file.bytes.data()), qsizetype(file.bytes.size()), "PNG");
            break;
        }
    // A null image is stored too, so a number without an icon is searched for only once.
    return loaded.emplace(iconID, image).first->second;
}

bool hasIconResource(short iconID) { return !iconResource(iconID).isNull(); }

void drawIconResource(QPainter& painter, const QRect& area, short iconID) {
    const QImage icon = iconResource(iconID);
    if (icon.isNull() || area.isEmpty())
        return;
    // Drawn at half its pixel size where there is room, smaller where there is not.
    QSize size = icon.size() / 2;
    // A 64 by 64 picture is drawn 32 by 32; in an area of 16 by 24 it shrinks to 16 by 16.
    if (size.width() > area.width() || size.height() > area.height())
        size.scale(area.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(area.center());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, icon);
    painter.restore();
}
