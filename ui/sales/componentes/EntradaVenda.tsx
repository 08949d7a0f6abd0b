import { memo } from 'react';
import { ChevronDown } from 'lucide-react';
import { formatarDataHora, formatarMoeda } from '../../core/formatacao';
import { FORMAS_PAGAMENTO, ROTULO_FORMA_PAGAMENTO, type FormaPagamento } from '../../core/vocabulario';
import type { ItemVendido } from '../api/itensDaVenda';
import type { VendaCaixa } from '../api/vendasDoPeriodo';
import { centavos } from '../../core/formatacao';
import { Alerta, Botao } from '../kit';

interface Props {
  venda: VendaCaixa;
  indice: number;
  aberta: boolean;
  /** The lines once read; undefined while they are not. */
  itens: readonly ItemVendido[] | undefined;
  /** A receive or cancel of any sale is running. */
  ocupado: boolean;
  medir: (elemento: Element | null) => void;
  onAlternar: (id: string) => void;
  onCupom: (venda: VendaCaixa) => void;
  onReceber: (venda: VendaCaixa, forma: FormaPagamento) => void;
  onCancelar: (venda: VendaCaixa) => void;
}

function rotuloForma(forma: string | null): string | null {
  return forma ? ((ROTULO_FORMA_PAGAMENTO as Record<string, string | undefined>)[forma] ?? forma) : null;
}

/** One sale of the day cash: its row, and when open its lines and actions. */
export const EntradaVenda = memo(function EntradaVenda(p: Props) {
  const { venda: v, aberta, itens } = p;
  const cancelada = v.cancelada_em !== null;
  const forma = rotuloForma(v.forma_pagamento);
  return (
    <li ref={p.medir} data-index={p.indice} className={`rounded-lg border border-borda bg-superficie ${cancelada ? 'opacity-60' : ''}`}>
      <button
        type="button"
        aria-expanded={aberta}
        onClick={() => p.onAlternar(v.id)}
        className="flex w-full items-center gap-3 px-4 py-3 text-left cursor-pointer hover:bg-superficie-hover"
      >
        <span className="w-16 text-sm text-texto-apagado">{`nº ${v.numero}`}</span>
        <span className="min-w-0 flex-1">
          <span className="block truncate text-sm font-medium text-texto">{v.cliente?.nome ?? 'Consumidor'}</span>
          <span className="block text-xs text-texto-apagado">
            {formatarDataHora(v.criado_em)}
            {forma ? ` · ${forma}` : ''}
          </span>
        </span>
        {cancelada ? (
          <span className="rounded bg-superficie-alta px-2 py-0.5 text-xs text-texto-fraco">cancelada</span>
        ) : !v.pago ? (
          <span className="rounded bg-erro-fraco px-2 py-0.5 text-xs text-erro">a receber</span>
        ) : null}
        <span className={`w-28 text-right text-sm font-semibold tabular-nums ${cancelada ? 'text-texto-apagado line-through' : 'text-texto'}`}>
          {formatarMoeda(v.total)}
        </span>
        <ChevronDown aria-hidden size={16} className={`text-texto-apagado transition-transform ${aberta ? 'rotate-180' : ''}`} />
      </button>
      {aberta && (
        <div className="flex flex-col gap-3 border-t border-borda px-4 py-3">
          {itens === undefined ? (
            <p className="text-sm text-texto-apagado">Carregando…</p>
          ) : (
            <ul className="flex flex-col gap-1">
              {itens.map((i) => (
                <li key={i.id} className="flex items-baseline gap-3 text-sm">
                  <span className="min-w-0 flex-1 text-texto">{i.descricao}</span>
                  <span className="text-texto-apagado tabular-nums">{`${i.quantidade} × ${formatarMoeda(i.preco_unit)}`}</span>
                  <span className="w-28 text-right tabular-nums text-texto">{formatarMoeda((i.quantidade * centavos(i.preco_unit)) / 100)}</span>
                </li>
              ))}
            </ul>
          )}
          {centavos(v.desconto) > 0 && (
            <p className="text-sm text-texto-fraco">{`Desconto de ${formatarMoeda(v.desconto)} sobre ${formatarMoeda(v.subtotal)}.`}</p>
          )}
          {cancelada ? (
            <Alerta tom="neutro">
              {`Cancelada em ${formatarDataHora(v.cancelada_em)}${v.cancelada_motivo ? ` — ${v.cancelada_motivo}` : ''}. Os produtos voltaram para o estoque.`}
            </Alerta>
          ) : (
            <div className="flex flex-wrap items-center gap-2">
              <Botao tamanho="sm" onClick={() => p.onCupom(v)}>
                Cupom
              </Botao>
              {!v.pago && (
                <>
                  <span className="ml-2 text-sm text-texto-fraco">Receber em:</span>
                  {FORMAS_PAGAMENTO.map((f) => (
                    <Botao key={f} tamanho="sm" disabled={p.ocupado} onClick={() => p.onReceber(v, f)}>
                      {ROTULO_FORMA_PAGAMENTO[f]}
                    </Botao>
                  ))}
                </>
              )}
              <Botao tamanho="sm" variante="perigo" className="ml-auto" disabled={p.ocupado} onClick={() => p.onCancelar(v)}>
                Cancelar venda
              </Botao>
            </div>
          )}
        </div>
      )}
    </li>
  );
});
