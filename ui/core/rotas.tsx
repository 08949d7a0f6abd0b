import type { ReactNode } from 'react';
import { Navigate, Route, Routes } from 'react-router-dom';
import { Carregando } from './Carregando';
import { Cadastro } from './conta/Cadastro';
import { CriarLoja } from './conta/CriarLoja';
import { Entrar } from './conta/Entrar';
import { RecuperarSenha } from './conta/RecuperarSenha';
import { LayoutPrincipal } from './shell/LayoutPrincipal';
import { useSessao } from './useSessao';
import { decidirGuarda, type Guarda } from './guardas';

function Guardado({ guarda, children }: { guarda: Guarda; children: ReactNode }) {
  const decisao = decidirGuarda(guarda, useSessao());
  if (decisao === 'carregando') return <Carregando />;
  if (decisao === 'mostrar') return children;
  return <Navigate to={decisao} replace />;
}

/** The screens of the main layout, supplied by the features. */
export interface TelasPrincipais {
  painel: ReactNode;
  ordens: ReactNode;
  novaOs: ReactNode;
  ordem: ReactNode;
  pdv: ReactNode;
  vendas: ReactNode;
  financeiro: ReactNode;
  clientes: ReactNode;
  pecas: ReactNode;
  servicos: ReactNode;
  configuracoes: ReactNode;
}

const CAMINHOS: Record<keyof TelasPrincipais, string> = {
  painel: '/painel',
  ordens: '/ordens',
  novaOs: '/os/nova',
  ordem: '/os/:id',
  pdv: '/pdv',
  vendas: '/vendas',
  financeiro: '/financeiro',
  clientes: '/clientes',
  pecas: '/pecas',
  servicos: '/servicos',
  configuracoes: '/configuracoes',
};

export function Rotas({ telas }: { telas: TelasPrincipais }) {
  return (
    <Routes>
      <Route path="/entrar" element={<Guardado guarda="conta"><Entrar /></Guardado>} />
      <Route path="/cadastro" element={<Guardado guarda="conta"><Cadastro /></Guardado>} />
      <Route path="/recuperar-senha" element={<RecuperarSenha />} />
      <Route path="/criar-loja" element={<Guardado guarda="criar-loja"><CriarLoja /></Guardado>} />
      <Route element={<Guardado guarda="principal"><LayoutPrincipal /></Guardado>}>
        {(Object.keys(CAMINHOS) as (keyof TelasPrincipais)[]).map((tela) => (
          <Route key={tela} path={CAMINHOS[tela]} element={telas[tela]} />
        ))}
      </Route>
      <Route path="*" element={<Navigate to="/painel" replace />} />
    </Routes>
  );
}
