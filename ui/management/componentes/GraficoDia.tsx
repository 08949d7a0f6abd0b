import { useState } from 'react';
import { formatarMoeda } from '../../core/formatacao';
import { alturaParte, diaCurto, escalaGrafico, mostraRotulo, nomeBarra } from '../regras/grafico';
import type { DiaResumo } from '../regras/resumo';

const SERVICO = '#2563c4';
const BALCAO = '#93b7ea';

/** "Faturamento por dia": service below, counter on top, one bar per day with movement. */
export function GraficoDia({ dias }: { dias: readonly DiaResumo[] }) {
  const [ativo, setAtivo] = useState<number | null>(null);
  if (dias.length === 0) return <p className="py-6 text-center text-sm text-texto-apagado">Nenhum movimento no período.</p>;
  const comBalcao = dias.some((d) => d.balcao > 0);
  if (dias.length === 1) {
    const d = dias[0]!;
    return (
      <div className="flex flex-col gap-1 py-2 text-sm">
        <p>
          <span className="font-medium">{diaCurto(d.dia)}</span> · <span className="font-semibold tabular-nums">{formatarMoeda(d.valor + d.balcao)}</span>
        </p>
        {d.balcao > 0 && (
          <p className="text-texto-fraco">
            {formatarMoeda(d.valor)} em serviço · {formatarMoeda(d.balcao)} no balcão
          </p>
        )}
        <p className="text-xs text-texto-apagado">Um único dia com movimento no período; o gráfico aparece a partir de dois.</p>
      </div>
    );
  }
  const escala = escalaGrafico(dias);
  return (
    <div className="flex flex-col gap-2">
      {comBalcao && (
        <div className="flex gap-4 text-xs text-texto-fraco">
          <span className="flex items-center gap-1.5">
            <span className="size-2.5 rounded-sm" style={{ background: SERVICO }} /> Serviço
          </span>
          <span className="flex items-center gap-1.5">
            <span className="size-2.5 rounded-sm" style={{ background: BALCAO }} /> Balcão
          </span>
        </div>
      )}
      <div className="relative h-40 border-y border-borda">
        <div className="pointer-events-none absolute inset-x-0 top-1/2 border-t border-dashed border-borda" />
        <ul aria-label="Faturamento por dia" className="absolute inset-0 flex items-end gap-0.5">
          {dias.map((d, i) => {
            const servico = alturaParte(d.valor, escala);
            const balcao = alturaParte(d.balcao, escala);
            return (
              <li key={d.dia} className="relative flex h-full min-w-0 flex-1 flex-col justify-end">
                <button
                  type="button"
                  aria-label={nomeBarra(d, comBalcao)}
                  onMouseEnter={() => setAtivo(i)}
                  onMouseLeave={() => setAtivo(null)}
                  onFocus={() => setAtivo(i)}
                  onBlur={() => setAtivo(null)}
                  className="flex h-full w-full flex-col justify-end gap-0.5 transition-opacity"
                  style={{ opacity: ativo !== null && ativo !== i ? 0.55 : 1 }}
                >
                  {balcao > 0 && <span className="block w-full rounded-t-sm" style={{ height: `${balcao}%`, background: BALCAO }} />}
                  {servico > 0 && <span className="block w-full" style={{ height: `${servico}%`, background: SERVICO }} />}
                </button>
                {ativo === i && (
                  <div role="tooltip" className="absolute bottom-full left-1/2 z-10 mb-1 -translate-x-1/2 whitespace-nowrap rounded-md bg-texto px-2 py-1 text-xs text-white">
                    <div>{diaCurto(d.dia)}</div>
                    <div className="font-semibold">{formatarMoeda(d.valor + d.balcao)}</div>
                    {comBalcao && (
                      <div>
                        {formatarMoeda(d.valor)} serviço · {formatarMoeda(d.balcao)} balcão
                      </div>
                    )}
                  </div>
                )}
              </li>
            );
          })}
        </ul>
      </div>
      <div aria-hidden className="flex gap-0.5 text-[10px] text-texto-apagado">
        {dias.map((d, i) => (
          <span key={d.dia} className="min-w-0 flex-1 overflow-visible whitespace-nowrap">
            {mostraRotulo(i, dias.length) ? diaCurto(d.dia) : ''}
          </span>
        ))}
      </div>
    </div>
  );
}
