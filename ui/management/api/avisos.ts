import { backend } from '../../core/backend';
import { lerData } from '../../core/formatacao';
import { lerEmPaginas } from '../../core/paginas';
import type { Aviso } from '../regras/avisos';

/** Ready orders and waiting quotes with the moment they last moved; the hours are taken now. */
export async function ordensParaAvisar(agora: Date = new Date()): Promise<Aviso[]> {
  const linhas = await lerEmPaginas((de, ate) =>
    backend
      .from('ordens')
      .select(
        'id, numero, status, token_publico, valor_total, garantia_dias, cliente:clientes(nome, telefone), aparelho:aparelhos(marca, modelo), ultimo:ordem_historico(criado_em)',
      )
      .in('status', ['pronto', 'orcamento'])
      .order('criado_em', { referencedTable: 'ultimo', ascending: false })
      .limit(1, { referencedTable: 'ultimo' })
      .order('id')
      .range(de, ate),
  );
  const avisos: Aviso[] = [];
  for (const o of linhas) {
    const desde = o.ultimo[0]?.criado_em;
    const inicio = lerData(desde)?.getTime();
    if (!desde || inicio === undefined) continue;
    avisos.push({
      ordemId: o.id,
      numero: o.numero,
      tipo: o.status as Aviso['tipo'],
      desde,
      horasParado: (agora.getTime() - inicio) / 3_600_000,
      tokenPublico: o.token_publico,
      cliente: o.cliente,
      aparelho: o.aparelho,
      valorTotal: o.valor_total,
      garantiaDias: o.garantia_dias,
    });
  }
  return avisos;
}
