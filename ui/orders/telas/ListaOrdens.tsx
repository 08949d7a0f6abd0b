import { useRef } from 'react';
import { useJanela } from '../../core/useJanela';
import type { StatusOrdem } from '../../core/vocabulario';
import type { OrdemQuadro } from '../api/carregarQuadro';
import { CabecalhoLinhas, CartaoOrdem } from '../componentes/CartaoOrdem';

interface Props {
  ordens: readonly OrdemQuadro[];
  larga: boolean;
  whatsApp: (ordem: OrdemQuadro) => string | null;
  onMover: (ordem: OrdemQuadro, status: StatusOrdem) => void;
  onAbrir: (id: string) => void;
  /** Orders whose printout is being prepared. */
  imprimindo: ReadonlySet<string>;
  onImprimir: (id: string) => void;
}

type PropsForma = Props & { rolagem: React.RefObject<HTMLDivElement | null> };

// Heights of a row and of a card before they are measured (a row holds the status selector and buttons).
const ALTURA_LINHA = 45;
const ALTURA_CARTAO = 132;

/** The list view, in load order: a table on wide windows, cards on narrow ones; only what can be seen is drawn. */
export function ListaOrdens(props: Props) {
  const rolagem = useRef<HTMLDivElement>(null);
  return (
    <div ref={rolagem} className="min-h-0 flex-1 overflow-y-auto">
      {props.ordens.length === 0 ? (
        <p className="py-10 text-center text-texto-fraco">Nenhuma OS neste filtro.</p>
      ) : props.larga ? (
        <Tabela {...props} rolagem={rolagem} />
      ) : (
        <Cartoes {...props} rolagem={rolagem} />
      )}
    </div>
  );
}

function Tabela({ ordens, whatsApp, onMover, onAbrir, imprimindo, onImprimir, rolagem }: PropsForma) {
  const corpo = useRef<HTMLTableSectionElement>(null);
  const { itens, antes, depois, medir } = useJanela({ linhas: ordens, rolagem, estimativa: ALTURA_LINHA, inicio: corpo });
  return (
    <div className="overflow-x-auto rounded-lg border border-borda bg-superficie">
      {/* Fixed layout: widths come from the header, so a row is laid out without measuring its text. */}
      <table className="w-full min-w-[64rem] table-fixed text-sm">
        <thead className="bg-superficie-alta text-left text-xs tracking-wide text-texto-fraco uppercase">
          <CabecalhoLinhas />
        </thead>
        <tbody ref={corpo}>
          {antes > 0 && <tr aria-hidden style={{ height: antes }} />}
          {itens.map((item) => {
            const o = ordens[item.index]!;
            return (
              <CartaoOrdem
                key={o.id}
                forma="linha"
                ordem={o}
                indice={item.index}
                medir={medir}
                whatsApp={whatsApp(o)}
                onMover={onMover}
                onAbrir={onAbrir}
                imprimindo={imprimindo.has(o.id)}
                onImprimir={onImprimir}
              />
            );
          })}
          {depois > 0 && <tr aria-hidden style={{ height: depois }} />}
        </tbody>
      </table>
    </div>
  );
}

function Cartoes({ ordens, whatsApp, onMover, onAbrir, imprimindo, onImprimir, rolagem }: PropsForma) {
  const { itens, antes, depois, medir } = useJanela({ linhas: ordens, rolagem, estimativa: ALTURA_CARTAO, vao: 8 });
  return (
    <ul className="flex flex-col gap-2" style={{ paddingTop: antes, paddingBottom: depois }}>
      {itens.map((item) => {
        const o = ordens[item.index]!;
        return (
          <CartaoOrdem
            key={o.id}
            forma="cartao"
            ordem={o}
            indice={item.index}
            medir={medir}
            whatsApp={whatsApp(o)}
            onMover={onMover}
            onAbrir={onAbrir}
            imprimindo={imprimindo.has(o.id)}
            onImprimir={onImprimir}
          />
        );
      })}
    </ul>
  );
}
