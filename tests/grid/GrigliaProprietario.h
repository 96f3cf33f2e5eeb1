#pragma once
// A grid over a query of the log wired as the main window wires it: the owner's before-open
// handler puts the base text back and restores the stored layout, except while the grid reopens
// its source itself (a search, a sort).
#include "db/FbDataSet.h"
#include "grid/PtqGrid.h"

#include <QStringList>
#include <memory>

struct TGrigliaProva {
    TFbQuery Query;
    TPtqGrid Grid;
};

// Bound to project 534, `situazione` and `utente`, 700 x 300, not shown nor opened.
std::unique_ptr<TGrigliaProva> GrigliaConProprietario(TFbDatabase& db, TFbTransaction& tr, const QStringList& sql,
                                                      int utente, int situazione = 1);
