import { useState } from 'react';
import { Printer } from 'lucide-react';
import { formatarMoeda } from '../../core/formatacao';
import { imprimirHtml } from '../../core/impressao/imprimirHtml';
import { ESCOLHAS_PERIODO, ROTULO_PERIODO, type EscolhaPeriodo } from '../../core/periodos';
import { useSessao } from '../../core/useSessao';
import { relatorioFechamento } from '../regras/fechamento';
import { formatarDias } from '../regras/resumo';
import { CartaoFigura, Painel } from '../componentes/Cartoes';
import { GraficoDia } from '../componentes/GraficoDia';
import { ListaTopo } from '../componentes/ListaTopo';
import { Alerta, Botao, Campo } from '../kit';
import { useResumo } from './useResumo';

export function AbaResumo() {
  const { tenant } = useSessao();
  const [escolha, setEscolha] = useState<EscolhaPeriodo>('mes');
  const [inicial, setInicial] = useState('');
  const [final, setFinal] = useState('');
  const { atual, carregando, erro } = useResumo(escolha, inicial, final);
  const r = atual?.resumo;
  const dinheiro = (v: number | undefined) => formatarMoeda(v ?? 0);
  const apagado = carregando;

  return (
    <div className="flex flex-col gap-4">
      <div className="flex flex-wrap items-end gap-2">
        <div role="group" aria-label="Período" className="flex flex-wrap gap-1">
          {ESCOLHAS_PERIODO.map((p) => (
            <button
              key={p}
              type="button"
              aria-pressed={escolha === p}
              onClick={() => setEscolha(p)}
              className={`h-9 cursor-pointer rounded-md border px-3 text-sm ${
                escolha === p ? 'border-acento bg-acento-fraco font-medium text-acento-forte' : 'border-borda-forte text-texto-fraco hover:bg-superficie-hover'
              }`}
            >
              {ROTULO_PERIODO[p]}
            </button>
          ))}
        </div>
        {escolha === 'personalizado' && (
          <div className="flex items-end gap-2">
            <Campo rotulo="Data inicial" type="date" value={inicial} onChange={(e) => setInicial(e.target.value)} />
            <span className="pb-2 text-sm text-texto-fraco">até</span>
            <Campo rotulo="Data final" type="date" value={final} onChange={(e) => setFinal(e.target.value)} />
          </div>
        )}
        <Botao
          className="ml-auto"
          disabled={!atual || carregando}
          onClick={() => atual && imprimirHtml(relatorioFechamento(tenant, atual.periodo, atual.resumo))}
        >
          <Printer aria-hidden size={16} /> Fechamento
        </Botao>
      </div>
      {erro && <Alerta tom="erro">{erro}</Alerta>}
      <p className="text-sm text-texto-fraco">
        Serviço conta as OS <strong>entregues no período</strong> — pela data de saída da bancada, não pela de pagamento. Balcão
        conta as <strong>vendas do período</strong>, sem as canceladas.
      </p>

      <section aria-label="Período em números" className="grid gap-3 sm:grid-cols-3">
        <div className="rounded-lg border border-borda bg-superficie px-4 py-3">
          <p className="text-xs text-texto-apagado">Entrou no período</p>
          <p aria-label="Entrou no período" className={`text-3xl font-semibold tabular-nums ${apagado ? 'opacity-50' : ''}`}>
            {dinheiro(r?.total_geral)}
          </p>
        </div>
        <CartaoFigura rotulo="Lucro" valor={dinheiro(r?.lucro_geral)} tom="ok" apagado={apagado} />
        <CartaoFigura rotulo="A receber" valor={dinheiro(r?.a_receber_geral)} tom={(r?.a_receber_geral ?? 0) > 0 ? 'alerta' : 'neutro'} apagado={apagado} />
      </section>

      <section aria-label="Serviço" className="flex flex-col gap-3">
        <h2 className="text-sm font-semibold text-texto">Serviço · ordens de serviço entregues</h2>
        <div className="grid grid-cols-2 gap-3 lg:grid-cols-6">
          <CartaoFigura rotulo="Faturamento" valor={dinheiro(r?.faturamento)} apagado={apagado} />
          <CartaoFigura rotulo="Custo de peças" valor={dinheiro(r?.custo_pecas)} apagado={apagado} />
          <CartaoFigura rotulo="Lucro bruto" valor={dinheiro(r?.lucro_bruto)} tom="ok" apagado={apagado} />
          <CartaoFigura rotulo="Ticket médio" valor={dinheiro(r?.ticket_medio)} apagado={apagado} />
          <CartaoFigura rotulo="Ordens entregues" valor={String(r?.entregues ?? 0)} apagado={apagado} />
          <CartaoFigura rotulo="Prazo médio de reparo" valor={r ? formatarDias(r.prazo_medio_dias) : '—'} apagado={apagado} />
        </div>
        <p aria-label="Composição do faturamento" className="flex flex-wrap items-baseline gap-x-2 rounded-md bg-superficie-alta px-3 py-2 text-sm tabular-nums text-texto-fraco">
          <span>Serviços {dinheiro(r?.total_servicos)}</span>+<span>Peças {dinheiro(r?.total_pecas)}</span>−
          <span>Descontos {dinheiro(r?.total_descontos)}</span>=<strong className="text-texto">Faturamento {dinheiro(r?.faturamento)}</strong>
        </p>
      </section>

      <section aria-label="Balcão" className="flex flex-col gap-3">
        <h2 className="text-sm font-semibold text-texto">Balcão · venda de produto</h2>
        <div className="grid grid-cols-2 gap-3 lg:grid-cols-5">
          <CartaoFigura rotulo="Faturamento" valor={dinheiro(r?.balcao_faturamento)} apagado={apagado} />
          <CartaoFigura rotulo="Custo dos produtos" valor={dinheiro(r?.balcao_custo)} apagado={apagado} />
          <CartaoFigura rotulo="Lucro do balcão" valor={dinheiro(r?.balcao_lucro)} tom="ok" apagado={apagado} />
          <CartaoFigura rotulo="Vendas" valor={`${r?.balcao_vendas ?? 0} · ${r?.balcao_itens ?? 0} itens`} apagado={apagado} />
          <CartaoFigura rotulo="Ticket médio" valor={dinheiro(r?.balcao_ticket_medio)} apagado={apagado} />
        </div>
      </section>

      <Painel titulo="Faturamento por dia">
        <div className="px-2 py-1">
          <GraficoDia dias={r?.por_dia ?? []} />
        </div>
      </Painel>
      <div className="grid gap-3 lg:grid-cols-2">
        <ListaTopo titulo="Serviços mais feitos" linhas={r?.servicos ?? []} unidade="OS" />
        <ListaTopo titulo="Peças mais usadas em reparo" linhas={r?.pecas ?? []} unidade="un." />
      </div>
      {r && r.produtos.length > 0 && <ListaTopo titulo="Produtos mais vendidos no balcão" linhas={r.produtos} unidade="un." comLucro />}
      {r && r.tecnicos.length > 1 && (
        <Painel titulo="Lucro por técnico">
          <table className="w-full text-sm">
            <thead>
              <tr className="text-left text-xs text-texto-apagado">
                <th className="px-2 py-1 font-medium">Técnico</th>
                <th className="px-2 py-1 text-right font-medium">Ordens</th>
                <th className="px-2 py-1 text-right font-medium">Retornos</th>
                <th className="px-2 py-1 text-right font-medium">Faturamento</th>
                <th className="px-2 py-1 text-right font-medium">Lucro</th>
              </tr>
            </thead>
            <tbody>
              {r.tecnicos.map((t) => (
                <tr key={t.nome} className="tabular-nums odd:bg-superficie-alta">
                  <td className="px-2 py-1">{t.nome}</td>
                  <td className="px-2 py-1 text-right">{t.ordens}</td>
                  <td className={`px-2 py-1 text-right ${t.retrabalho > 0 ? 'text-alerta' : ''}`}>{t.retrabalho}</td>
                  <td className="px-2 py-1 text-right">{formatarMoeda(t.faturamento)}</td>
                  <td className="px-2 py-1 text-right">{formatarMoeda(t.lucro)}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </Painel>
      )}
    </div>
  );
}
