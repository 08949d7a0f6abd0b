import { backend } from '../../core/backend';
import { lerEmPaginas } from '../../core/paginas';
import { csvClientes, csvEstoque, csvOrdens, csvVendas, type ChaveExportacao } from '../regras/exportacoes';

// Each export reads its whole table in pages (a hosted project answers 1,000 rows per read at most),
// ordered to end in id so that pages neither overlap nor skip.

/** The stock statement is the newest movements, this many at most. */
export const MAXIMO_MOVIMENTOS = 5000;

async function clientes(): Promise<string> {
  const linhas = await lerEmPaginas((de, ate) =>
    backend
      .from('clientes')
      .select('id, nome, telefone, cpf, endereco, observacao, criado_em')
      .order('nome')
      .order('id')
      .range(de, ate),
  );
  return csvClientes(linhas);
}

async function ordens(): Promise<string> {
  const linhas = await lerEmPaginas((de, ate) =>
    backend
      .from('ordens')
      .select(
        `id, numero, status, defeito_relatado, laudo_tecnico, acessorios, valor_servico, valor_pecas, desconto,
         valor_total, forma_pagamento, pago, garantia_dias, data_entrada, data_previsao, data_entrega,
         cliente:clientes(nome, telefone), aparelho:aparelhos(marca, modelo, imei),
         tecnico:usuarios!ordens_tecnico_id_fkey(nome)`,
      )
      .order('numero')
      .order('id')
      .range(de, ate),
  );
  return csvOrdens(linhas);
}

async function vendas(): Promise<string> {
  const linhas = await lerEmPaginas((de, ate) =>
    backend
      .from('vendas')
      .select(
        `id, numero, subtotal, desconto, total, forma_pagamento, pago, observacao, cancelada_em, cancelada_motivo,
         criado_em, cliente:clientes(nome)`,
      )
      .order('numero')
      .order('id')
      .range(de, ate),
  );
  return csvVendas(linhas);
}

async function estoque(): Promise<string> {
  const consulta = (de: number, ate: number) =>
    backend
      .from('estoque_movimentos')
      .select('id, tipo, quantidade, custo_unit, fornecedor, observacao, criado_em, peca:pecas(nome, sku), usuario:usuarios(nome)')
      .order('criado_em', { ascending: false })
      .order('id', { ascending: false })
      .range(de, Math.min(ate, MAXIMO_MOVIMENTOS - 1));
  // Past the cap a page is asked for no rows: the read ends there.
  const linhas = await lerEmPaginas((de, ate) =>
    de >= MAXIMO_MOVIMENTOS ? Promise.resolve({ data: [], error: null }) : consulta(de, ate),
  );
  return csvEstoque(linhas);
}

/** One builder per export: reads its table and returns the file's text; a backend error is raised. */
export const MONTAR_EXPORTACAO: Record<ChaveExportacao, () => Promise<string>> = { clientes, ordens, vendas, estoque };
