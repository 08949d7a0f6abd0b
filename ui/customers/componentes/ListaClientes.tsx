import { memo, useRef } from 'react';
import { MessageCircle, Pencil } from 'lucide-react';
import { formatarData, formatarMoeda, formatarTelefone } from '../../core/formatacao';
import { aoClicarExterno } from '../../core/host';
import { useJanela } from '../../core/useJanela';
import type { ClienteDiretorio } from '../api/listarClientes';
import { rotuloAbertas, whatsAppCliente } from '../regras/diretorio';

interface Props {
  clientes: readonly ClienteDiretorio[];
  larga: boolean;
  onEditar: (id: string) => void;
  /** Shown in place of an empty list. */
  vazio: React.ReactNode;
}

type PropsForma = Omit<Props, 'vazio'> & { rolagem: React.RefObject<HTMLDivElement | null> };

interface PropsLinha {
  cliente: ClienteDiretorio;
  indice: number;
  medir: (elemento: Element | null) => void;
  onEditar: (id: string) => void;
}

// Heights before measuring, in px.
const ALTURA_LINHA = 45;
const ALTURA_CARTAO = 120;

/**
 * The directory: a table on wide windows, cards on narrow ones; only the rows in view are drawn. The
 * scrolling box stays mounted while the list is empty: the window reads it when the rows first come.
 */
export function ListaClientes({ vazio, ...props }: Props) {
  const rolagem = useRef<HTMLDivElement>(null);
  return (
    <div ref={rolagem} className="min-h-0 flex-1 overflow-y-auto">
      {props.clientes.length === 0 ? vazio : props.larga ? <Tabela {...props} rolagem={rolagem} /> : <Cartoes {...props} rolagem={rolagem} />}
    </div>
  );
}

function Badge({ abertas }: { abertas: number }) {
  const rotulo = rotuloAbertas(abertas);
  if (!rotulo) return null;
  return <span className="ml-2 rounded-full bg-status-em-reparo px-2 py-0.5 text-xs font-medium text-white">{rotulo}</span>;
}

function LinkWhatsApp({ cliente, texto }: { cliente: ClienteDiretorio; texto?: string }) {
  const link = whatsAppCliente(cliente.nome, cliente.telefone);
  if (!link) return null;
  return (
    <a
      href={link}
      onClick={aoClicarExterno(link)}
      title="Chamar no WhatsApp"
      aria-label={`Chamar ${cliente.nome} no WhatsApp`}
      className="inline-flex h-8 min-w-8 items-center justify-center gap-1 rounded-md px-2 text-sm text-ok hover:bg-ok-fraco"
    >
      <MessageCircle size={16} />
      {texto}
    </a>
  );
}

function BotaoEditar({ cliente, onEditar, texto }: { cliente: ClienteDiretorio; onEditar: (id: string) => void; texto?: string }) {
  return (
    <button
      type="button"
      onClick={() => onEditar(cliente.id)}
      title="Editar"
      aria-label={`Editar ${cliente.nome}`}
      className="inline-flex h-8 min-w-8 cursor-pointer items-center justify-center gap-1 rounded-md px-2 text-sm text-texto-fraco hover:bg-superficie-hover"
    >
      <Pencil size={16} />
      {texto}
    </button>
  );
}

// Shaded by position in the whole list: the rows not drawn would shift :nth-child as it scrolls.
const Linha = memo(function Linha({ cliente: c, indice, medir, onEditar }: PropsLinha) {
  return (
    <tr ref={medir} data-index={indice} className={`border-t border-borda ${indice % 2 === 1 ? 'bg-superficie-alta' : ''}`}>
      <td className="truncate px-3 py-2 font-medium">{c.nome}</td>
      <td className="px-3 py-2 whitespace-nowrap">{formatarTelefone(c.telefone)}</td>
      <td className="truncate px-3 py-2 text-texto-fraco">{c.aparelhos || '—'}</td>
      <td className="px-3 py-2 whitespace-nowrap">
        {c.ordens}
        <Badge abertas={c.abertas} />
      </td>
      <td className="px-3 py-2 whitespace-nowrap">{formatarData(c.ultima_visita)}</td>
      <td className="px-3 py-2 text-right whitespace-nowrap">{formatarMoeda(c.total)}</td>
      <td className="px-3 py-1.5">
        <div className="flex justify-end gap-1">
          <LinkWhatsApp cliente={c} />
          <BotaoEditar cliente={c} onEditar={onEditar} />
        </div>
      </td>
    </tr>
  );
});

const Cartao = memo(function Cartao({ cliente: c, indice, medir, onEditar }: PropsLinha) {
  return (
    <li ref={medir} data-index={indice} className="rounded-lg border border-borda bg-superficie p-3 text-sm">
      <div className="flex items-center">
        <span className="min-w-0 truncate font-medium">{c.nome}</span>
        <Badge abertas={c.abertas} />
      </div>
      <p className="mt-1 flex flex-wrap gap-x-3 text-texto-fraco">
        <span>{formatarTelefone(c.telefone)}</span>
        <span>{c.ordens} OS</span>
        <span>última {formatarData(c.ultima_visita)}</span>
        <span className="font-medium text-texto">{formatarMoeda(c.total)}</span>
      </p>
      {c.aparelhos && <p className="mt-1 truncate text-texto-fraco">{c.aparelhos}</p>}
      <div className="mt-2 flex justify-end gap-1 border-t border-borda pt-2">
        <LinkWhatsApp cliente={c} texto="WhatsApp" />
        <BotaoEditar cliente={c} onEditar={onEditar} texto="Editar" />
      </div>
    </li>
  );
});

function Tabela({ clientes, onEditar, rolagem }: PropsForma) {
  const corpo = useRef<HTMLTableSectionElement>(null);
  const { itens, antes, depois, medir } = useJanela({ linhas: clientes, rolagem, estimativa: ALTURA_LINHA, inicio: corpo });
  return (
    <div className="overflow-x-auto rounded-lg border border-borda bg-superficie">
      <table className="w-full min-w-[56rem] table-fixed text-sm">
        <thead className="bg-superficie-alta text-left text-xs tracking-wide text-texto-fraco uppercase">
          <tr>
            <th className="px-3 py-2 font-medium">Cliente</th>
            <th className="w-40 px-3 py-2 font-medium">Telefone</th>
            <th className="px-3 py-2 font-medium">Aparelhos</th>
            <th className="w-36 px-3 py-2 font-medium">Ordens</th>
            <th className="w-32 px-3 py-2 font-medium">Última visita</th>
            <th className="w-32 px-3 py-2 text-right font-medium">Total</th>
            <th className="w-28 px-3 py-2 text-right font-medium">Ações</th>
          </tr>
        </thead>
        <tbody ref={corpo}>
          {antes > 0 && <tr aria-hidden style={{ height: antes }} />}
          {itens.map((item) => {
            const c = clientes[item.index]!;
            return <Linha key={c.id} cliente={c} indice={item.index} medir={medir} onEditar={onEditar} />;
          })}
          {depois > 0 && <tr aria-hidden style={{ height: depois }} />}
        </tbody>
      </table>
    </div>
  );
}

function Cartoes({ clientes, onEditar, rolagem }: PropsForma) {
  const { itens, antes, depois, medir } = useJanela({ linhas: clientes, rolagem, estimativa: ALTURA_CARTAO, vao: 8 });
  return (
    <ul className="flex flex-col gap-2" style={{ paddingTop: antes, paddingBottom: depois }}>
      {itens.map((item) => {
        const c = clientes[item.index]!;
        return <Cartao key={c.id} cliente={c} indice={item.index} medir={medir} onEditar={onEditar} />;
      })}
    </ul>
  );
}
