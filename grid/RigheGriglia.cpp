#include "grid/RigheGriglia.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

TRigheGriglia::TRigheGriglia(QTableView& vista) : QObject(&vista), FVista(vista), FViewport(vista.viewport()) {
    QAbstractItemModel* modello = vista.model();
    connect(modello, &QAbstractItemModel::modelReset, this, &TRigheGriglia::Pianifica);
    connect(modello, &QAbstractItemModel::rowsInserted, this, &TRigheGriglia::Pianifica);
    connect(modello, &QAbstractItemModel::layoutChanged, this, &TRigheGriglia::Pianifica);
    // hiding a column resizes its section to 0
    connect(vista.horizontalHeader(), &QHeaderView::sectionResized, this, &TRigheGriglia::Pianifica);
    connect(vista.verticalScrollBar(), &QScrollBar::valueChanged, this, &TRigheGriglia::Pianifica);
    FViewport->installEventFilter(this);
}

bool TRigheGriglia::eventFilter(QObject* watched, QEvent* event) {
    // the viewport's events also come while the view is being destroyed: nothing of it is asked
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Show) && watched == FViewport) Pianifica();
    return QObject::eventFilter(watched, event);
}

void TRigheGriglia::Pianifica() {
    if (FPianificato) return;
    FPianificato = true;
    QTimer::singleShot(0, this, [this] {
        FPianificato = false;
        Riempi();
    });
}

void TRigheGriglia::Riempi() {
    QAbstractItemModel* modello = FVista.model();
    while (modello->canFetchMore({})) {
        const int righe = modello->rowCount();
        // the rows' places come from the row header, which no hidden column changes
        if (righe > 0 && FVista.rowViewportPosition(righe - 1) >= FVista.viewport()->height()) return;
        modello->fetchMore({});
        if (modello->rowCount() == righe) return;  // nothing came: a fetch that failed stops here
    }
}

void TRigheGriglia::CaricaFino(int riga) {
    QAbstractItemModel* modello = FVista.model();
    while (modello->rowCount() <= riga && modello->canFetchMore({})) {
        const int righe = modello->rowCount();
        modello->fetchMore({});
        if (modello->rowCount() == righe) return;
    }
}
