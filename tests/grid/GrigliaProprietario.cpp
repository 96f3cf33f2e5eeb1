/*
 * Builds a query and grid pair on the heap, the query bound to the given connection and the grid
 * to the query, with the owner's before-open handler attached.
 */
#include "tests/grid/GrigliaProprietario.h"

std::unique_ptr<TGrigliaProva> GrigliaConProprietario(TFbDatabase& db, TFbTransaction& tr, const QStringList& sql,
                                                      int utente, int situazione) {
    auto g = std::make_unique<TGrigliaProva>();
    g->Query.SetDatabase(&db);
    g->Query.SetTransaction(&tr);
    g->Query.SQL = sql;
    // Pointers into the heap object stay valid after the unique_ptr is moved out, and the copied
    // sql lets each plain opening start again from the base text.
    g->Query.BeforeOpen = [grid = &g->Grid, q = &g->Query, sql](TFbDataSet*) {
        if (grid->RicercaInCorso()) return;
        q->SQL = sql;
        grid->SQLIniziale() = sql;
        grid->RecuperaAspettodaStorico();
    };
    g->Grid.SetCodiceProgetto(534);
    g->Grid.SetSituazione(situazione);
    g->Grid.SetUtente(utente);
    g->Grid.SetNomeTabellaQuery("ZELSCANLOGLIGHT");
    g->Grid.SetSorgenteDati(&g->Query);
    g->Grid.SQLIniziale() = sql;
    g->Grid.resize(700, 300);
    return g;
}
