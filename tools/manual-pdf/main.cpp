// Makes the operations manual's PDF from its Markdown text at build time:
//   vorn-manual-pdf <manual.md> <manual.pdf>
// The text is laid out by Qt's rich text (headings, lists, emphasis, code) on A4 pages.

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vorn-manual-pdf <manual.md> <manual.pdf>\n");
        return 2;
    }
    // Laying out text needs fonts, not a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "vorn-manual-pdf: cannot read %s\n", argv[1]);
        return 1;
    }
    QTextDocument manual;
    manual.setMarkdown(QString::fromUtf8(source.readAll()));
    QFont font("Liberation Sans");
    font.setPointSize(11);
    manual.setDefaultFont(font);

    QPdfWriter pdf(QString::fromLocal8Bit(argv[2]));
    pdf.setTitle("Vorn-X Operations Manual");
    pdf.setCreator("Vorn");
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                  QPageLayout::Millimeter));
    manual.print(&pdf);
    if (!QFile::exists(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "vorn-manual-pdf: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
