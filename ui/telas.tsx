import type { TelasPrincipais } from './core/rotas';
import { TelaProvisoria } from './core/shell/TelaProvisoria';
import { NovaOsTela, OrdensTela, OsDetalheTela } from './orders';

/** The screens of the main layout; each feature puts its own in place of the title-only stand-in. */
export const TELAS: TelasPrincipais = {
  painel: <TelaProvisoria titulo="Painel" />,
  ordens: <OrdensTela />,
  novaOs: <NovaOsTela />,
  ordem: <OsDetalheTela />,
  pdv: <TelaProvisoria titulo="Venda" />,
  vendas: <TelaProvisoria titulo="Caixa do dia" />,
  financeiro: <TelaProvisoria titulo="Financeiro" />,
  clientes: <TelaProvisoria titulo="Clientes" />,
  pecas: <TelaProvisoria titulo="Estoque" />,
  servicos: <TelaProvisoria titulo="Serviços" />,
  configuracoes: <TelaProvisoria titulo="Configurações" />,
};
