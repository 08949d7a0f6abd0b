import { memo, useRef } from 'react';
import { Package, Pencil, Power, PowerOff } from 'lucide-react';
import { formatarMoeda } from '../../core/formatacao';
import { useJanela } from '../../core/useJanela';
import type { ItemLido } from '../regras/item';
import { margem } from '../regras/estoque';
import { Botao } from '../kit';
import { SaldoBadge } from './SaldoBadge';

export interface AcoesItem {
  onEstoque: (item: ItemLido) => void;
  onEditar: (item: ItemLido) => void;
  onSituacao: (item: ItemLido) => void;
}

interface Props extends AcoesItem {
  itens: readonly ItemLido[];
  larga: boolean;
  rolagem: React.RefObject<HTMLDivElement | null>;
}

const ALTURA_LINHA = 41;
const ALTURA_CARTAO = 112;

/** The items: a table on wide windows, cards on narrow ones; only the rows in view are drawn. */
export function ItensEstoque(props: Props) {
  return props.larga ? <Tabela {...props} /> : <Cartoes {...props} />;
}

function Tabela({ itens, rolagem, ...acoes }: Props) {
  const corpo = useRef<HTMLTableSectionElement>(null);
  const { itens: janela, antes, depois, medir } = useJanela({ linhas: itens, rolagem, estimativa: ALTURA_LINHA, inicio: corpo });
  return (
    <div className="overflow-x-auto rounded-lg border border-borda bg-superficie">
      <table className="w-full min-w-[60rem] table-fixed text-sm">
        <thead className="bg-superficie-alta text-left text-xs tracking-wide text-texto-fraco uppercase">
          <tr>
            <th className="w-32 px-3 py-2">Código</th>
            <th className="px-3 py-2">Item</th>
            <th className="w-20 px-3 py-2">Estoque</th>
            <th className="w-20 px-3 py-2">Mínimo</th>
            <th className="w-28 px-3 py-2 text-right">Custo</th>
            <th className="w-28 px-3 py-2 text-right">Preço</th>
            <th className="w-24 px-3 py-2 text-right">Margem</th>
            <th className="w-32 px-3 py-2 text-right">Ações</th>
          </tr>
        </thead>
        <tbody ref={corpo}>
          {antes > 0 && <tr aria-hidden style={{ height: antes }} />}
          {janela.map((v) => (
            <LinhaItem key={v.key} item={itens[v.index]!} indice={v.index} medir={medir} {...acoes} />
          ))}
          {depois > 0 && <tr aria-hidden style={{ height: depois }} />}
        </tbody>
      </table>
    </div>
  );
}

interface PropsLinha extends AcoesItem {
  item: ItemLido;
  indice: number;
  medir: (elemento: Element | null) => void;
}

const LinhaItem = memo(function LinhaItem({ item, indice, medir, onEstoque, onEditar, onSituacao }: PropsLinha) {
  return (
    <tr
      ref={medir}
      data-index={indice}
      className={`border-t border-borda ${indice % 2 === 1 ? 'bg-superficie-alta' : ''} ${item.ativo ? '' : 'opacity-50'}`}
    >
      <td className="truncate px-3 py-2 text-texto-fraco">{item.sku ?? '—'}</td>
      <td className="truncate px-3 py-2">
        {item.nome}
        {item.tipo === 'produto' && <span className="ml-2 rounded bg-acento-fraco px-1.5 text-xs text-acento-forte">revenda</span>}
        {!item.ativo && <span className="ml-2 text-texto-apagado">(inativo)</span>}
      </td>
      <td className="px-3 py-2">
        <SaldoBadge estoque={item.estoque} minimo={item.estoque_minimo} />
      </td>
      <td className="px-3 py-2">{item.estoque_minimo}</td>
      <td className="px-3 py-2 text-right">{formatarMoeda(item.custo)}</td>
      <td className="px-3 py-2 text-right">{formatarMoeda(item.preco)}</td>
      <td className="px-3 py-2 text-right">{margem(item.custo, item.preco)}</td>
      <td className="px-3 py-1 text-right whitespace-nowrap">
        <Icone rotulo={`Entrada e conferência de ${item.nome}`} titulo="Entrada e conferência" onClick={() => onEstoque(item)}>
          <Package size={16} />
        </Icone>
        <Icone rotulo={`Editar ${item.nome}`} titulo="Editar" onClick={() => onEditar(item)}>
          <Pencil size={16} />
        </Icone>
        <Icone
          rotulo={`${item.ativo ? 'Desativar' : 'Reativar'} ${item.nome}`}
          titulo={item.ativo ? 'Desativar' : 'Reativar'}
          onClick={() => onSituacao(item)}
        >
          {item.ativo ? <PowerOff size={16} /> : <Power size={16} />}
        </Icone>
      </td>
    </tr>
  );
});

export function Icone({ rotulo, titulo, onClick, children }: { rotulo: string; titulo: string; onClick: () => void; children: React.ReactNode }) {
  return (
    <button
      type="button"
      aria-label={rotulo}
      title={titulo}
      onClick={onClick}
      className="rounded p-1.5 text-texto-fraco hover:bg-superficie-hover hover:text-texto cursor-pointer"
    >
      {children}
    </button>
  );
}

function Cartoes({ itens, rolagem, ...acoes }: Props) {
  const { itens: janela, antes, depois, medir } = useJanela({ linhas: itens, rolagem, estimativa: ALTURA_CARTAO, vao: 8 });
  return (
    <ul className="flex flex-col gap-2" style={{ paddingTop: antes, paddingBottom: depois }}>
      {janela.map((v) => (
        <CartaoItem key={v.key} item={itens[v.index]!} indice={v.index} medir={medir} {...acoes} />
      ))}
    </ul>
  );
}

const CartaoItem = memo(function CartaoItem({ item, indice, medir, onEstoque, onEditar, onSituacao }: PropsLinha) {
  return (
    <li
      ref={medir}
      data-index={indice}
      aria-label={item.nome}
      className={`flex flex-col gap-2 rounded-lg border border-borda bg-superficie p-3 ${item.ativo ? '' : 'opacity-50'}`}
    >
      <div className="flex items-center justify-between gap-2">
        <span className="truncate font-medium">
          {item.nome}
          {!item.ativo && <span className="ml-2 font-normal text-texto-apagado">(inativo)</span>}
        </span>
        <SaldoBadge estoque={item.estoque} minimo={item.estoque_minimo} />
      </div>
      <p className="text-xs text-texto-fraco">
        {[item.sku, `mín. ${item.estoque_minimo}`, `custo ${formatarMoeda(item.custo)}`, formatarMoeda(item.preco)]
          .filter(Boolean)
          .join(' · ')}
      </p>
      <div className="flex gap-2">
        <Botao tamanho="sm" aria-label={`Estoque de ${item.nome}`} onClick={() => onEstoque(item)}>
          Estoque
        </Botao>
        <Botao tamanho="sm" aria-label={`Editar ${item.nome}`} onClick={() => onEditar(item)}>
          Editar
        </Botao>
        <Botao tamanho="sm" aria-label={`${item.ativo ? 'Desativar' : 'Reativar'} ${item.nome}`} onClick={() => onSituacao(item)}>
          {item.ativo ? 'Desativar' : 'Reativar'}
        </Botao>
      </div>
    </li>
  );
});
