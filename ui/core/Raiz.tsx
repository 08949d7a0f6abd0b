import { useEffect } from 'react';
import { HashRouter } from 'react-router-dom';
import { dentroDoHost } from './host';
import { Rotas, type Carregador, type TelasPrincipais } from './rotas';
import { AvisoOffline } from './shell/AvisoOffline';
import { instalarSupressao } from './supressao';
import { sessao } from './useSessao';

/** The page root: the session store, the page-wide behaviours and the routes. */
export function Raiz({ telas, preCarregar }: { telas: TelasPrincipais; preCarregar?: readonly Carregador[] }) {
  useEffect(() => sessao.iniciar(), []);
  useEffect(() => (dentroDoHost ? instalarSupressao() : undefined), []);
  return (
    <HashRouter>
      <AvisoOffline />
      <Rotas telas={telas} preCarregar={preCarregar} />
    </HashRouter>
  );
}
