/*
 * A modal lookup over a read-only query: each edit of the search text restarts a 200 ms
 * single-shot timer, whose timeout closes the query, rolls back and restarts the transaction,
 * rebuilds the statement from the request and the text, reopens it and selects the first row.
 * Showing the dialog runs the first refresh, and a failure there rejects it. The grid's current
 * row drives the query's row, so Ritorno, read after accept, takes the first column of the row the
 * user chose. Enter is caught by the event filter: in the text it moves the focus to the list, in
 * the list it accepts when there are rows.
 */
#include "lookup/FormRicerca.h"

#include "controls/Centratura.h"
#include "controls/MessageBoxes.h"
#include "controls/TabellaDati.h"
#include "db/Errore.h"
#include "db/FbDataSetModel.h"
#include "lookup/DataModuleMedia.h"
#include "lookup/DatiRicerca.h"
#include "lookup/SQLRicerca.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int Margine = 8;
constexpr int AltezzaPanelBottom = 56;

QWidget* Pannello(const QString& nome, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(nome);
    return w;
}

bool IsInvio(QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

TFormRicerca::TFormRicerca(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Ricerca"));
    QFont carattere = font();
    // Tahoma first, with a second family where it is missing; the size is fixed in pixels.
    carattere.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
    carattere.setPixelSize(13);
    setFont(carattere);
    QIcon icona;
    TDataModuleMedia::Instance().GetIco(TDataModuleMedia::imgCerca, icona);
    setWindowIcon(icona);

    // The query is tied to the dialog's own transaction here; SetDBArchivio binds both to a
    // database later.
    FQuery.SetTransaction(&FTransaction);
    FTransaction.Params() = TFbTransaction::ReadOnlyParams();  // the dialog never writes
    FQuery.ParamCheck = false;  // the statement carries no parameters: its text goes out as built
    FTimerRicerca.setInterval(200);
    // Each keystroke restarts it, so only a pause of 200 ms runs a refresh: typing three letters
    // quickly gives one query, not three.
    FTimerRicerca.setSingleShot(true);
    FTimerRicerca.setTimerType(Qt::PreciseTimer);  // 200 ms after the last keystroke, not "about" 200
    connect(&FTimerRicerca, &QTimer::timeout, this, &TFormRicerca::TimerRicercaTimer);

    CreaControlli();
    resize(784, 561);
}

TFormRicerca::~TFormRicerca() {
    // Stopped before the query closes, so no refresh can start during destruction.
    FTimerRicerca.stop();
    FQuery.Close();
}

// Fixed fillers of Margine pixels above and on both sides, the client panel between them taking
// all spare space, and a fixed-height button strip at the bottom.
void TFormRicerca::CreaControlli() {
    auto* radice = new QVBoxLayout(this);
    radice->setContentsMargins(0, 0, 0, 0);
    radice->setSpacing(0);

    QWidget* fillerTop = Pannello(QStringLiteral("FillerTop"), this);
    fillerTop->setFixedHeight(Margine);
    radice->addWidget(fillerTop);

    auto* centro = new QHBoxLayout;
    centro->setSpacing(0);
    QWidget* fillerLeft = Pannello(QStringLiteral("FillerLeft"), this);
    fillerLeft->setFixedWidth(Margine);
    QWidget* panelClient = Pannello(QStringLiteral("PanelClient"), this);
    QWidget* fillerRight = Pannello(QStringLiteral("FillerRight"), this);
    fillerRight->setFixedWidth(Margine);
    centro->addWidget(fillerLeft);
    centro->addWidget(panelClient, 1);
    centro->addWidget(fillerRight);
    radice->addLayout(centro, 1);

    auto* client = new QVBoxLayout(panelClient);
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(Margine);
    FEditRicerca = new QLineEdit(panelClient);
    FEditRicerca->setObjectName(QStringLiteral("EditRicerca"));
    FEditRicerca->setPlaceholderText(QStringLiteral("Digitare il testo da ricercare"));
    FEditRicerca->setFixedHeight(24);
    // The filter catches Enter in the text and moves the focus to the list.
    FEditRicerca->installEventFilter(this);
    connect(FEditRicerca, &QLineEdit::textEdited, this, &TFormRicerca::EditRicercaChange);
    client->addWidget(FEditRicerca);

    // A TTabellaDati, so Tab leaves the list instead of moving between its cells.
    FDBGrid = new TTabellaDati(panelClient);
    FDBGrid->setObjectName(QStringLiteral("DBGrid"));
    FModel = new TFbDataSetModel(this);
    FModel->SetDataSet(&FQuery);
    FDBGrid->setModel(FModel);
    FListaVisibile = FDBGrid->viewport();
    FListaVisibile->installEventFilter(this);  // each fetch asks for what the list shows
    FDBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FDBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FDBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FDBGrid->setShowGrid(true);
    // Hidden, but its default section size still gives RigheSulloSchermo its row height.
    FDBGrid->verticalHeader()->hide();
    FDBGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    FDBGrid->horizontalHeader()->setStretchLastSection(true);
    FDBGrid->horizontalHeader()->setSectionsClickable(true);
    FDBGrid->horizontalHeader()->setHighlightSections(true);
    // Key events reach the view itself, not its viewport, so the Enter check watches the grid.
    FDBGrid->installEventFilter(this);
    connect(FDBGrid, &QAbstractItemView::doubleClicked, this, &TFormRicerca::DBGridDblClick);
    // the query's current row follows the grid's, so Ritorno reads the row the user sees selected
    connect(FDBGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& corrente) {
                if (corrente.isValid() && FQuery.Active()) FQuery.MoveTo(corrente.row());
            });
    client->addWidget(FDBGrid, 1);

    QWidget* panelBottom = Pannello(QStringLiteral("PanelBottom"), this);
    // 12 pixels above, a 32-pixel button and 12 below make up the 56.
    panelBottom->setFixedHeight(AltezzaPanelBottom);
    auto* pulsanti = new QHBoxLayout(panelBottom);
    pulsanti->setContentsMargins(Margine, 12, Margine, 12);
    pulsanti->addStretch(1);
    const TDataModuleMedia& media = TDataModuleMedia::Instance();
    FButtonRitorna = new QPushButton(media.Icona(TDataModuleMedia::imgRitorna), QStringLiteral("&Ritorna"), panelBottom);
    FButtonRitorna->setObjectName(QStringLiteral("ButtonRitorna"));
    FButtonAnnulla = new QPushButton(media.Icona(TDataModuleMedia::imgAnnulla), QStringLiteral("&Annulla"), panelBottom);
    FButtonAnnulla->setObjectName(QStringLiteral("ButtonAnnulla"));
    for (QPushButton* b : {FButtonRitorna, FButtonAnnulla}) {
        b->setFixedSize(100, 32);
        b->setAutoDefault(true);  // Enter on a button presses that button
        pulsanti->addWidget(b, 0, Qt::AlignBottom);
    }
    connect(FButtonRitorna, &QPushButton::clicked, this, &TFormRicerca::ButtonRitornaClick);
    connect(FButtonAnnulla, &QPushButton::clicked, this, &TFormRicerca::ButtonAnnullaClick);
    radice->addWidget(panelBottom);
}

void TFormRicerca::SetDBArchivio(TFbDatabase* value) {
    // Any open query and transaction end before the rebinding, so nothing stays open on the
    // previous connection.
    FQuery.Close();
    if (FTransaction.Active()) FTransaction.Rollback();
    FTransaction.SetDefaultDatabase(value);
    FQuery.SetDatabase(value);
}

// False for a closed query as well as an empty one; each accept path and Ritorno check it.
bool TFormRicerca::HaRighe() const { return FQuery.Active() && !FQuery.IsEmpty(); }

QString TFormRicerca::Ritorno() const {
    if (!HaRighe()) return {};
    // the returned column is the statement's first
    const QString valore = FQuery.Field(0).AsString();
    return FDatiRicerca ? FDatiRicerca->PrefissoRitorno() + valore : valore;
}

void TFormRicerca::Aggiorna() {
    // The query is closed before anything can fail, so an error leaves no stale rows; without a
    // request or a database it stops there and emits nothing.
    FQuery.Close();
    if (FTransaction.Active()) FTransaction.Rollback();
    if (!FDatiRicerca || !DBArchivio()) return;
    FTransaction.Start();
    FQuery.SQL = SQLRicerca(*FDatiRicerca, FEditRicerca->text());
    FQuery.Open();
    // Selecting row 0 moves the query to it through currentRowChanged.
    if (HaRighe()) FDBGrid->setCurrentIndex(FModel->index(0, 0));
    emit Aggiornato();
}

bool TFormRicerca::AggiornaSegnalando() {
    // the refreshes started by the dialog's own events end here: the error is shown
    try {
        Aggiorna();
        return true;
    } catch (const Exception& e) {
        MessageBoxes().Errore(this, e.Message());
    } catch (const std::exception& e) {
        MessageBoxes().Errore(this, QString::fromUtf8(e.what()));
    }
    return false;
}

void TFormRicerca::FormShow() {
    // a failing first refresh leaves nothing to search in: the dialog ends, cancelled, once the
    // loop of exec runs (a timer: events posted now may be delivered while the dialog is shown)
    if (!AggiornaSegnalando()) QTimer::singleShot(0, this, &QDialog::reject);
}

void TFormRicerca::EditRicercaChange() { FTimerRicerca.start(); }

void TFormRicerca::EditRicercaInvio() { FDBGrid->setFocus(); }

void TFormRicerca::TimerRicercaTimer() {
    FTimerRicerca.stop();
    // Its error is shown and the dialog stays open, unlike a failing first refresh in FormShow.
    AggiornaSegnalando();
}

void TFormRicerca::ButtonRitornaClick() {
    if (HaRighe()) accept();
    else MessageBoxes().Avviso(this, QStringLiteral("Nessun record selezionato"));
}

void TFormRicerca::ButtonAnnullaClick() { reject(); }

void TFormRicerca::DBGridDblClick() {
    // Does nothing without rows.
    if (HaRighe()) accept();
}

void TFormRicerca::DBGridInvio() {
    if (HaRighe()) accept();
}

void TFormRicerca::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;  // restored by the window system: nothing new to show
    // Centred only on the first programmatic show, while every programmatic show refreshes.
    if (!FCentrata) {
        CentraSulloSchermo(this);
        FCentrata = true;
    }
    FormShow();
}

bool TFormRicerca::eventFilter(QObject* watched, QEvent* event) {
    // A resize of the list's viewport resizes the fetch step; Enter is consumed in the text and in
    // the grid, and every other event goes on to QDialog.
    if (event->type() == QEvent::Resize && watched == FListaVisibile) FModel->SetBatchForScreen(RigheSulloSchermo(*FDBGrid));
    if (IsInvio(event)) {
        if (watched == FEditRicerca) {
            EditRicercaInvio();
            return true;
        }
        if (watched == FDBGrid) {
            DBGridInvio();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormRicerca::done(int result) {
    FTimerRicerca.stop();  // a refresh after closing would move the row the caller is about to read
    QDialog::done(result);
}
