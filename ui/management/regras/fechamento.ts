import { format } from 'date-fns';
import { escaparHtml } from '../../core/impressao/escapar';
import { formatarMoeda, formatarTelefone } from '../../core/formatacao';
import type { Periodo } from '../../core/periodos';
import { formatarDias, type LinhaTopo, type Resumo } from './resumo';

export interface LojaFechamento {
  nome?: string | null;
  cnpj?: string | null;
  telefone?: string | null;
  endereco?: string | null;
}

const e = escaparHtml;
const m = (v: number) => e(formatarMoeda(v));
const data = (d: Date) => format(d, 'dd/MM/yyyy');

function linhas(cabecalho: readonly string[], corpo: readonly (readonly string[])[]): string {
  const th = cabecalho.map((c, i) => `<th${i > 0 ? ' class="n"' : ''}>${e(c)}</th>`).join('');
  const tr =
    corpo.length === 0
      ? `<tr><td colspan="${cabecalho.length}" class="vazio">Nada no período.</td></tr>`
      : corpo.map((l) => `<tr>${l.map((c, i) => `<td${i > 0 ? ' class="n"' : ''}>${c}</td>`).join('')}</tr>`).join('');
  return `<table><thead><tr>${th}</tr></thead><tbody>${tr}</tbody></table>`;
}

function topo(titulo: string, colunas: readonly string[], lista: readonly LinhaTopo[], unidade: string, comLucro = false): string {
  const corpo = lista.map((l) => [
    e(l.nome),
    `${e(l.quantas)} ${unidade}`,
    m(l.valor),
    ...(comLucro ? [m(l.lucro)] : []),
  ]);
  return `<section><h2>${e(titulo)}</h2>${linhas(colunas, corpo)}</section>`;
}

function tabelaDupla(pares: readonly [string, string][], destaque: [string, string]): string {
  const corpo = pares.map(([r, v]) => `<tr><td>${e(r)}</td><td class="n">${v}</td></tr>`).join('');
  return `<table class="pares">${corpo}<tr class="destaque"><td>${e(destaque[0])}</td><td class="n">${destaque[1]}</td></tr></table>`;
}

const ESTILO = `
@page { size: A4; margin: 12mm; }
* { box-sizing: border-box; }
body { margin: 0; font: 9pt/1.35 system-ui, sans-serif; color: #111; }
header { display: flex; justify-content: space-between; gap: 12mm; border-bottom: 1px solid #999; padding-bottom: 3mm; }
header .direita { text-align: right; }
h1 { font-size: 13pt; margin: 0 0 1mm; }
h2 { font-size: 10pt; margin: 5mm 0 2mm; }
.figuras { display: flex; gap: 6mm; margin-top: 4mm; }
.figuras div { flex: 1; border: 1px solid #bbb; border-radius: 2mm; padding: 2mm 3mm; }
.figuras strong { display: block; font-size: 15pt; }
table { width: 100%; border-collapse: collapse; }
th, td { padding: 1mm 1.5mm; border-bottom: 1px solid #ddd; text-align: left; }
.n { text-align: right; white-space: nowrap; }
.destaque td { font-weight: 700; border-top: 1.5px solid #333; }
.vazio { color: #666; text-align: center; }
.lado { display: flex; gap: 6mm; } .lado section { flex: 1; }
footer { display: flex; justify-content: space-between; margin-top: 6mm; color: #555; font-size: 8pt; }
`;

/** The period report: a complete A4 document, every value escaped. */
export function relatorioFechamento(
  loja: LojaFechamento | null | undefined,
  periodo: Periodo & { rotulo: string },
  r: Resumo,
  hoje: Date = new Date(),
): string {
  const nome = loja?.nome || 'Loja';
  const ultimo = new Date(periodo.ate.getFullYear(), periodo.ate.getMonth(), periodo.ate.getDate() - 1);
  const contato = [loja?.telefone ? e(formatarTelefone(loja.telefone)) : '', e(loja?.endereco)].filter(Boolean).join(' · ');
  const tecnicos =
    r.tecnicos.length > 1
      ? `<section><h2>Por técnico</h2>${linhas(
          ['Técnico', 'Ordens', 'Retornos', 'Faturamento', 'Lucro'],
          r.tecnicos.map((t) => [e(t.nome), e(t.ordens), e(t.retrabalho), m(t.faturamento), m(t.lucro)]),
        )}</section>`
      : '';
  const produtos =
    r.produtos.length > 0
      ? topo('Produtos mais vendidos no balcão', ['Produto', 'Qtde', 'Valor', 'Lucro'], r.produtos, 'un.', true)
      : '';
  return `<!doctype html>
<html lang="pt-BR"><head><meta charset="utf-8">
<title>Fechamento ${e(periodo.rotulo)} — ${e(nome)}</title>
<style>${ESTILO}</style></head><body>
<header><div><h1>${e(nome)}</h1>${loja?.cnpj ? `<div>CNPJ ${e(loja.cnpj)}</div>` : ''}${contato ? `<div>${contato}</div>` : ''}</div>
<div class="direita"><h1>Fechamento</h1><div>${e(periodo.rotulo)}</div><div>${data(periodo.de)} a ${data(ultimo)}</div></div></header>
<div class="figuras"><div>Entrou no período<strong>${m(r.total_geral)}</strong></div><div>Lucro<strong>${m(r.lucro_geral)}</strong></div><div>A receber<strong>${m(r.a_receber_geral)}</strong></div></div>
<section><h2>Serviço · ordens entregues</h2>${tabelaDupla(
    [
      ['Ordens entregues', e(r.entregues)],
      ['Ticket médio', m(r.ticket_medio)],
      ['Prazo médio de reparo', e(formatarDias(r.prazo_medio_dias))],
      ['Retornos em garantia', e(r.retrabalho)],
      ['Custo de peças', m(r.custo_pecas)],
    ],
    ['Faturamento de serviço', m(r.faturamento)],
  )}
<p>Serviços ${m(r.total_servicos)} + peças ${m(r.total_pecas)} − descontos ${m(r.total_descontos)} = ${m(r.faturamento)}</p></section>
<section><h2>Balcão · venda de produto</h2>${tabelaDupla(
    [
      ['Vendas', e(r.balcao_vendas)],
      ['Itens vendidos', e(r.balcao_itens)],
      ['Ticket médio', m(r.balcao_ticket_medio)],
      ['Custo dos produtos', m(r.balcao_custo)],
      ['Lucro do balcão', m(r.balcao_lucro)],
    ],
    ['Faturamento de balcão', m(r.balcao_faturamento)],
  )}</section>
<div class="lado">${topo('Serviços mais feitos', ['Serviço', 'Qtde', 'Valor'], r.servicos, 'OS')}${topo(
    'Peças mais usadas',
    ['Peça', 'Qtde', 'Valor'],
    r.pecas,
    'un.',
  )}</div>
${produtos}${tecnicos}
<footer><div>Serviço contado pela data de entrega; balcão pela data da venda.<br>Vendas canceladas não entram.</div><div>Emitido em ${data(hoje)}</div></footer>
</body></html>`;
}
