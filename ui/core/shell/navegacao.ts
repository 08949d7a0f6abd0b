import type { LucideIcon } from 'lucide-react';
import { Banknote, ClipboardList, LayoutDashboard, Package, Settings, ShoppingCart, Users, Wallet, Wrench } from 'lucide-react';

export interface EntradaMenu {
  rotulo: string;
  rota: string;
  icone: LucideIcon;
}

export interface GrupoMenu {
  titulo: string | null;
  entradas: EntradaMenu[];
}

export const GRUPOS_MENU: GrupoMenu[] = [
  { titulo: null, entradas: [{ rotulo: 'Painel', rota: '/painel', icone: LayoutDashboard }] },
  {
    titulo: 'Atendimento',
    entradas: [
      { rotulo: 'Ordens', rota: '/ordens', icone: ClipboardList },
      { rotulo: 'Clientes', rota: '/clientes', icone: Users },
    ],
  },
  {
    titulo: 'Balcão',
    entradas: [
      { rotulo: 'Venda', rota: '/pdv', icone: ShoppingCart },
      { rotulo: 'Caixa do dia', rota: '/vendas', icone: Wallet },
    ],
  },
  {
    titulo: 'Cadastro',
    entradas: [
      { rotulo: 'Estoque', rota: '/pecas', icone: Package },
      { rotulo: 'Serviços', rota: '/servicos', icone: Wrench },
    ],
  },
  {
    titulo: 'Gestão',
    entradas: [
      { rotulo: 'Financeiro', rota: '/financeiro', icone: Banknote },
      { rotulo: 'Configurações', rota: '/configuracoes', icone: Settings },
    ],
  },
];
