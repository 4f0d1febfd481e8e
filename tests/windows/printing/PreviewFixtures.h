#pragma once
// What the preview tests share: a page that looks like a print, and a floating window to hide.

#include "imaging/OwnedOffscreen.h"
#include "platform/framework/Views.h"
#include "windows/framework/AlignWindow.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/printing/PrintingViewClasses.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <memory>
#include <string>

// A print page as a photographer proofs it: white paper, a photograph's area and a caption.
inline vorn::tOwnedOffscreen makePage(int width, int height, QColor photo = QColor(40, 90, 150)) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        const int margin = width / 12;
        painter.fillRect(margin, margin, width - 2 * margin, height * 2 / 3, photo);
        QFont font = painter.font();
        font.setPixelSize(std::max(2, width / 24));
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(margin, margin + height * 2 / 3, width - 2 * margin, height / 4), Qt::AlignCenter,
                         "Class of 2026 - Ann Smith");
    }
    GWorldPtr world = nullptr;
    const Rect bounds{0, 0, SInt16(height), SInt16(width)};
    EXPECT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), 0);
    PixMapHandle pixels = GetGWorldPixMap(world);
    auto* base = reinterpret_cast<UInt8*>(GetPixBaseAddr(pixels));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            storePixelARGB(base + std::ptrdiff_t(y) * GetPixRowBytes(pixels) + x * 4, picture.pixel(x, y) & 0xFFFFFF);
    return vorn::tOwnedOffscreen(world);
}

// A shown floating window (an aligned palette) with the identifier.
inline std::unique_ptr<TWindow> openFloatingWindow(const std::string& identifier) {
    std::unique_ptr<TWindow> window = NewWindowFromDesigner(R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QWidget" name=")" + identifier + R"(">
  <property name="windowTitle"><string>Tools</string></property>
  <property name="vornClass" stdset="0"><string>TAlignWindow</string></property>
  <property name="alignment" stdset="0"><number>1</number></property>
  <layout class="QVBoxLayout" name="column"><item><widget class="QLabel" name="text"><property name="text"><string>Tools</string></property></widget></item></layout>
 </widget>
</ui>)");
    window->Show(true);
    return window;
}

// The widget application and the view classes the previews are made of.
inline void readyPreviewWindows() {
    vorn::test::ensureWidgetApplication();
    registerFrameworkViewClasses();
    registerAlignWindowClasses();
    registerPrintingViewClasses();
}
