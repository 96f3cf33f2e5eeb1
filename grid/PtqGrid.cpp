/*
 * Wires a data grid over a lazily fetched data set: the constructor stacks a fetch model, a grid
 * model over it and a row filler, and builds the command menu from a fixed table of entries. Every
 * command, whether from a menu item, a shortcut key or a direct call, goes through EseguiComando,
 * which refreshes the items' state with AggiornaVoci before running the entry's member and showing
 * any Exception in an error box. SetSorgenteDati binds a query or a table, replaces its open hooks
 * with the grid's own after keeping the old ones, and reads the grid preferences from the settings
 * database; Sgancia puts the kept hooks back, also from the destructor.
 */
#include "grid/PtqGrid.h"

#include "controls/Acceleratori.h"
#include "controls/CursoreOccupato.h"
#include "controls/MessageBoxes.h"
#include "db/Errore.h"
#include "db/FbDataSetModel.h"
#include "grid/ComandiRicerca.h"
#include "grid/CostruttoriSQL.h"
#include "grid/ModelloGriglia.h"
#include "grid/PreferenzeGriglia.h"
#include "grid/RigheGriglia.h"
#include "grid/StampaGriglia.h"
#include "grid/TabelleGriglia.h"

#include <QContextMenuEvent>
#include <QDialog>
#include <QHeaderView>
#include <QMenu>
#include <QShortcut>
#include <QTimer>

namespace {

// The grid's popup items in menu order, each caption with its underlined letter. `Disponibile` is
// off for the commands whose dialogs are not part of the grid yet: their items stay disabled
// whatever the rules say.
struct TVoceGriglia {
    // The action's text as given to QAction; Caption() passes it through SenzaAcceleratore, and
    // that result is the key by which EseguiComando, Voce and DescrizioneVoce match an entry.
    const char* Testo;
    // Empty for the entries without a key: Loaded then makes no QShortcut for them.
    QKeySequence Tasto;
    // Null for the key-search entry, so EseguiComando returns false for it even while its item is
    // enabled.
    void (TPtqGrid::*Comando)();
    bool Disponibile;
    QString Caption() const { return SenzaAcceleratore(QString::fromUtf8(Testo)); }
};

// The order matters: FVoci is filled in this order, so the constants below and the index loops in
// AggiornaVoci and SetAbilitaRicercheF5 address an action and its entry by the same position.
const TVoceGriglia VociGriglia[] = {
    {"&Ricerca su campo Corrente", QKeySequence(Qt::Key_F5), &TPtqGrid::AttivaRicerche, true},
    {"&Annulla ricerca", QKeySequence(Qt::Key_F6), &TPtqGrid::AnnullaRicerca, true},
    {"Ricerca su chiave ", QKeySequence(Qt::Key_F7), nullptr, true},
    {"&Query", QKeySequence(Qt::Key_F8), &TPtqGrid::LanciaQuery, true},
    {"&Dimezza larghezza colonna", QKeySequence(Qt::Key_F9), &TPtqGrid::DimezzaColonna, true},
    {"&Personalizza Griglia", QKeySequence(), &TPtqGrid::PersonalizzaGriglia, true},
    {"&Stampa", QKeySequence(), &TPtqGrid::StampaGriglia, true},
};
// AggiornaVoci's loop starts at this index, so entries 0 and 1 never follow the open-source rule
// there.
constexpr int VoceRicercaSuChiave = 2;
constexpr int VoceQuery = 3;
constexpr int VoceStampa = 6;

// Linear search by stripped caption; the first match wins, and no match gives nullptr, which makes
// EseguiComando return false.
const TVoceGriglia* DescrizioneVoce(const QString& caption) {
    for (const TVoceGriglia& voce : VociGriglia) {
        if (caption == voce.Caption()) return &voce;
    }
    return nullptr;
}

}  // namespace

// The grid model is set on the view before TRigheGriglia is built and before selectionModel() is
// asked, since the row helper connects to vista.model() and the selection model exists only once a
// model is set.
TPtqGrid::TPtqGrid(QWidget* owner, QMenu* menuProprietario) : TTabellaDati(owner) {
    // Created with a one-second interval; nothing here starts it.
    FTimer = new QTimer(this);
    FTimer->setInterval(1000);
    FModello = new TFbDataSetModel(this);
    FModelloGriglia = new TModelloGriglia(FModello, this);
    setModel(FModelloGriglia);
    FRighe = new TRigheGriglia(*this);
    // a source opened again starts from widths its titles and values need; a stored layout
    // applies after that (the view has reset its columns first)
    connect(FModelloGriglia, &QAbstractItemModel::modelReset, this, [this] { Colonne().ImpostaLarghezzeBase(); });
    // Keeps the last valid column, so ColonnaCorrente still answers when the current index is
    // invalid, e.g. after a model reset.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& corrente) {
        if (corrente.isValid()) FColonnaCorrente = corrente.column();
    });
    horizontalHeader()->setSectionsMovable(true);
    // presses and double-clicks on the titles reach the headers' viewports
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);
    // shown once the view's own code has returned: a modal box must not run inside it
    connect(
        FModelloGriglia, &TModelloGriglia::ErroreCaricamento, this,
        [this](const QString& messaggio) { MostraErrore(EDatabaseError(messaggio)); }, Qt::QueuedConnection);
    // Built after the model and the row helper, as it takes the whole grid by reference.
    FRicerca = new TComandiRicerca(*this);
    // Runs last: the menu items it wires call members that must already exist.
    Loaded(menuProprietario);
}

TPtqGrid::~TPtqGrid() {
    // The source outlives the grid: it must not call into a grid that is gone.
    Sgancia();
}

// Switches only the QShortcut objects made for keyed entries; the Menu-key shortcut is not in the
// list and stays as it is.
void TPtqGrid::SetScorciatoieAttive(bool attive) {
    for (QShortcut* s : FScorciatoie) s->setEnabled(attive);
}

// With a menu from the owner the grid's items go after a separator at its end; otherwise the grid
// owns its popup. Either way FMenuInUso is what MostraMenu opens and what AggiornaVoci refreshes
// before showing.
void TPtqGrid::Loaded(QMenu* menuProprietario) {
    if (menuProprietario) {
        FMenuInUso = menuProprietario;
        auto* separatore = new QAction(this);
        separatore->setSeparator(true);
        FMenuInUso->addAction(separatore);
    } else {
        FMenuPopup = new QMenu(this);
        FMenuInUso = FMenuPopup;
    }
    // Before each showing the earlier popup handler, if one is set, runs first; then the items'
    // enabled and visible state is recomputed.
    connect(FMenuInUso, &QMenu::aboutToShow, this, [this] {
        if (FVecchioOnPopUpMenu) FVecchioOnPopUpMenu();
        AggiornaVoci();
    });
    for (const TVoceGriglia& voce : VociGriglia) {
        auto* azione = new QAction(QString::fromUtf8(voce.Testo), this);
        azione->setShortcut(voce.Tasto);
        azione->setShortcutContext(Qt::WidgetShortcut);
        azione->setEnabled(voce.Disponibile);
        const QString caption = voce.Caption();
        // The stripped caption is captured by value, so the handler finds its entry again through
        // Voce and DescrizioneVoce.
        connect(azione, &QAction::triggered, this, [this, caption] { EseguiComando(caption); });
        // A separate QShortcut on the grid lets the key work with the menu closed; both paths end
        // in EseguiComando, which checks the enabled state again.
        if (!voce.Tasto.isEmpty()) {
            auto* scorciatoia = new QShortcut(voce.Tasto, this, nullptr, nullptr, Qt::WidgetShortcut);
            connect(scorciatoia, &QShortcut::activated, this, [this, caption] { EseguiComando(caption); });
            FScorciatoie << scorciatoia;
        }
        FMenuInUso->addAction(azione);
        FVoci << azione;
    }
    // The key-search entry is hidden here; AggiornaVoci may enable it again, but its null command
    // means it never runs.
    FVoci[VoceRicercaSuChiave]->setVisible(false);
    FVoci[VoceRicercaSuChiave]->setEnabled(false);
    VoceMenuStampa = FVoci[VoceStampa];
    // the Menu key arrives as a context-menu event; Shift+F10, the other key users expect, opens
    // the same popup
    auto* menuDaTastiera = new QShortcut(TastoMenu(), this, nullptr, nullptr, Qt::WidgetShortcut);
    // Opens at the current cell, the same point the Menu key uses.
    connect(menuDaTastiera, &QShortcut::activated, this, [this] { MostraMenu(PuntoCellaCorrente()); });

    FOrdinamento.Inizializza();
    // No trigger opens an editor: cells are never edited in place.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

QMenu* TPtqGrid::MenuPopup() const { return FMenuInUso; }

// Compares each action's stripped text with `caption`; the first match or nullptr.
QAction* TPtqGrid::Voce(const QString& caption) const {
    for (QAction* azione : FVoci) {
        if (SenzaAcceleratore(azione->text()) == caption) return azione;
    }
    return nullptr;
}

QModelIndex TPtqGrid::moveCursor(CursorAction azione, Qt::KeyboardModifiers modificatori) {
    // Ctrl+End fetches every remaining row before Qt computes the target, so the move lands on the
    // real last row and not on the last one fetched so far.
    if (azione == MoveEnd && modificatori.testFlag(Qt::ControlModifier)) {
        const TCursoreOccupato occupato;  // a large source takes a while
        FRighe->CaricaTutte();
    }
    return TTabellaDati::moveCursor(azione, modificatori);
}

void TPtqGrid::resizeEvent(QResizeEvent* event) {
    TTabellaDati::resizeEvent(event);
    // Each resize sizes the fetch step to what the viewport now shows: a 580-pixel viewport with
    // 20-pixel rows gives 29 + 1 = 30 rows, so steps of 60; a short viewport of 10 rows still gets
    // 32.
    FModello->SetBatchForScreen(RigheSulloSchermo(*this));
}

void TPtqGrid::MostraMenu(const QPoint& globale) { FMenuInUso->popup(globale); }

QPoint TPtqGrid::PuntoCellaCorrente() {
    const QModelIndex corrente = currentIndex();
    // Without a current index the popup opens at the viewport's top-left corner.
    if (!corrente.isValid()) return viewport()->mapToGlobal(QPoint(0, 0));
    // scrollTo first brings the cell into the viewport; the intersection then clips a cell wider
    // than it.
    scrollTo(corrente);
    // the menu opens below the cell's left half, over the row under it
    const QRect cella = visualRect(corrente).intersected(viewport()->rect());
    // A cell at x 100 and 80 pixels wide gives x 120, on its bottom edge.
    return viewport()->mapToGlobal(QPoint(cella.left() + cella.width() / 4, cella.bottom()));
}

void TPtqGrid::contextMenuEvent(QContextMenuEvent* event) {
    // from the keyboard the platform names a point of its own: the popup opens at the current cell
    MostraMenu(event->reason() == QContextMenuEvent::Keyboard ? PuntoCellaCorrente() : event->globalPos());
    event->accept();
}

void TPtqGrid::SetAbilitaRicercheF5(bool value) {
    FAbilitaRicercheF5 = value;
    // Only entry 0 is switched here; AggiornaVoci never touches it, so the setting lasts until the
    // next call.
    FVoci[0]->setEnabled(value && VociGriglia[0].Disponibile);
}

void TPtqGrid::AggiornaVoci() {
    // Entries from the key search on need an open source; entries 0 and 1 keep their own state.
    const bool aperto = FSorgenteDati && FSorgenteDati->Active();
    for (int i = VoceRicercaSuChiave; i < FVoci.size(); ++i) FVoci[i]->setEnabled(aperto && VociGriglia[i].Disponibile);

    const bool senzaNome = FNomeTabellaQuery.isEmpty();
    // Query stays off without a table name to query: type 2 with no name, or type 0 with no name
    // and none found in the initial SQL.
    if ((FTipoTabella == 2 && senzaNome) || (FTipoTabella == 0 && senzaNome && NomeTabellaDaSQL(FSQLIniziale).isEmpty()))
        FVoci[VoceQuery]->setEnabled(false);

    // Print is shown only for type 0, and there it needs a table name to be enabled.
    VoceMenuStampa->setVisible(FTipoTabella == 0);
    if (FTipoTabella == 0 && senzaNome) VoceMenuStampa->setEnabled(false);
}

// False, with nothing run, when the caption matches no action or entry, or when after the refresh
// the item is disabled or has no command; true once the command has run, even if it threw an
// Exception, which is shown rather than passed on.
bool TPtqGrid::EseguiComando(const QString& caption) {
    QAction* azione = Voce(caption);
    const TVoceGriglia* voce = DescrizioneVoce(caption);
    if (!azione || !voce) return false;
    AggiornaVoci();
    if (!azione->isEnabled() || !voce->Comando) return false;
    try {
        (this->*voce->Comando)();
    } catch (const Exception& e) {
        MostraErrore(e);
    }
    return true;
}

void TPtqGrid::MostraErrore(const Exception& errore, QWidget* sopra, const QString& premessa) {
    // A database error first has DropIfLost called on both the source's database and the settings
    // database; the box then opens over `sopra`, or the grid, with `premessa` before the message.
    if (dynamic_cast<const EDatabaseError*>(&errore)) {
        if (FSorgenteDati && FSorgenteDati->Database()) FSorgenteDati->Database()->DropIfLost();
        if (TFbDatabase* impostazioni = DatabaseImpostazioniEffettivo()) impostazioni->DropIfLost();
    }
    MessageBoxes().Errore(sopra ? sopra : this, premessa + errore.Message());
}

// --- Binding ------------------------------------------------------------------------------------

void TPtqGrid::Sgancia() {
    // At most one of FQuery and FTable is set; with neither there is nothing to restore.
    TFbDataSet* agganciato = FQuery ? static_cast<TFbDataSet*>(FQuery) : static_cast<TFbDataSet*>(FTable);
    if (!agganciato) return;
    agganciato->AfterOpen = FVecchioAfterOpen;
    agganciato->BeforeOpen = FVecchioBeforeOpen;
}

void TPtqGrid::SetSorgenteDati(TFbDataSet* sorgente) {
    // A null argument keeps the current source, so the call rebinds it.
    if (sorgente) FSorgenteDati = sorgente;
    // Runs before the pointers are cleared, since it finds the bound set through them.
    Sgancia();
    FQuery = nullptr;
    FTable = nullptr;
    // A source that is neither a query nor a table leaves FTipoTabella as it was and both pointers
    // null.
    if (auto* query = qobject_cast<TFbQuery*>(FSorgenteDati)) {
        FQuery = query;
        FTipoTabella = 0;
    } else if (auto* table = qobject_cast<TFbTable*>(FSorgenteDati)) {
        FTable = table;
        FTipoTabella = 1;
    }

    FVecchioAfterOpen = nullptr;
    FVecchioBeforeOpen = nullptr;
    TFbDataSet* daAgganciare = FTipoTabella == 0 ? static_cast<TFbDataSet*>(FQuery)
                               : FTipoTabella == 1 ? static_cast<TFbDataSet*>(FTable)
                                                   : nullptr;
    // The grid's hooks replace the set's, whose own are kept for Sgancia; the lambdas capture
    // this, which is why the destructor must unhook.
    if (daAgganciare) {
        FVecchioAfterOpen = daAgganciare->AfterOpen;
        daAgganciare->AfterOpen = [this](TFbDataSet* d) { DopoApertura(d); };
        FVecchioBeforeOpen = daAgganciare->BeforeOpen;
        daAgganciare->BeforeOpen = [this](TFbDataSet* d) { PreparaOrdinamento(d); };
    }
    FModello->SetDataSet(FSorgenteDati);

    // Each default applies only where no name was set before.
    if (FTabellaAspettoGriglia.isEmpty()) FTabellaAspettoGriglia = "STOASP1";
    if (FTabellaPosizioneFinestre.isEmpty()) FTabellaPosizioneFinestre = "STOPOS1";
    if (FTabellaAspettoGriglie.isEmpty()) FTabellaAspettoGriglie = "SETGRID";

    // Without a settings database the colours and flags keep their earlier values.
    if (TFbDatabase* database = DatabaseImpostazioniEffettivo()) {
        TPreferenzeGriglia preferenze;
        LeggiPreferenzeGriglia(database, FTabellaAspettoGriglie, FUtente, FCodiceProgetto, preferenze,
                               DisabilitaMemPosGriglie);
        FColoreRecordSelezionato = preferenze.ColoreRecordSelezionato;
        FColoreCampoIndicizzato = preferenze.ColoreCampoIndicizzato;
        FColoreCampoOrdinamento = preferenze.ColoreCampoOrdinamento;
        FAbilitaTimer = preferenze.AbilitaTimer;
        FAbilitaRicF5Sempre = preferenze.AbilitaRicF5Sempre;
    }
}

// An explicit settings database wins; otherwise the bound set's own database, and for any other
// type none.
TFbDatabase* TPtqGrid::DatabaseImpostazioniEffettivo() const {
    if (FDatabaseImpostazioni) return FDatabaseImpostazioni;
    if (FTipoTabella == 0) return FQuery ? FQuery->Database() : nullptr;
    if (FTipoTabella == 1) return FTable ? FTable->Database() : nullptr;
    return nullptr;
}

void TPtqGrid::CheckTabPtqGrid() { ::CheckTabPtqGrid(DatabaseImpostazioniEffettivo()); }

TChiaveImpostazioni TPtqGrid::ChiaveAspetto() const {
    return {FTabellaAspettoGriglia, FCodiceProgetto, FSituazione, FUtente};
}

// A fresh helper over the grid and the grid model at each call; the const_cast is there because it
// takes a non-const grid.
TColonneGriglia TPtqGrid::Colonne() const { return {*const_cast<TPtqGrid*>(this), *FModelloGriglia}; }

int TPtqGrid::ColonnaCorrente() const { return currentIndex().isValid() ? currentIndex().column() : FColonnaCorrente; }

void TPtqGrid::SetRicercaAttiva(bool attiva) {
    // Emits only on a real change.
    if (attiva == FRicercaAttiva) return;
    FRicercaAttiva = attiva;
    emit RicercaAttivaCambiata();
}

void TPtqGrid::TornaAllaCella(int riga, int campo) {
    // A negative row or field does nothing. Rows are fetched up to `riga` first, and if fewer
    // exist the last is taken: riga 500 with 320 rows selects row 319. The column is not clamped.
    if (riga < 0 || campo < 0) return;
    FRighe->CaricaFino(riga);
    if (model()->rowCount() > 0) setCurrentIndex(model()->index(qMin(riga, model()->rowCount() - 1), campo));
}

bool TPtqGrid::RicercaAperta() const { return RPtqGridForm && RPtqGridForm->isVisible(); }

// --- Search -------------------------------------------------------------------------------------

void TPtqGrid::AttivaRicerche() { FRicerca->AttivaRicerche(); }

void TPtqGrid::AnnullaRicerca() { FRicerca->AnnullaRicerca(); }

// --- Commands -----------------------------------------------------------------------------------

void TPtqGrid::DimezzaColonna() {
    // Without a current index column() is -1 and nothing happens.
    const int colonna = currentIndex().column();
    if (colonna < 0) return;
    // Integer halving: a width of 75 becomes 37.
    setColumnWidth(colonna, columnWidth(colonna) / 2);
}

// The scope operator calls the free function of the same name, not this member.
void TPtqGrid::StampaGriglia() { ::StampaGriglia(*this); }
