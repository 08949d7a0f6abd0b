import type { EstadoSessao } from './sessao';

export type Guarda = 'conta' | 'criar-loja' | 'principal';

/** What a guard does for a state of the session store: show its screen, the loading screen, or go elsewhere. */
export function decidirGuarda(guarda: Guarda, s: Pick<EstadoSessao, 'carregando' | 'sessao' | 'usuario'>): 'mostrar' | 'carregando' | string {
  if (s.carregando) return 'carregando';
  const situacao = !s.sessao ? 'sem-sessao' : s.usuario ? 'com-loja' : 'sem-loja';
  const tabela: Record<Guarda, Record<typeof situacao, string>> = {
    conta: { 'com-loja': '/painel', 'sem-loja': '/criar-loja', 'sem-sessao': 'mostrar' },
    'criar-loja': { 'com-loja': '/painel', 'sem-loja': 'mostrar', 'sem-sessao': '/entrar' },
    principal: { 'com-loja': 'mostrar', 'sem-loja': '/criar-loja', 'sem-sessao': '/entrar' },
  };
  return tabela[guarda][situacao];
}
