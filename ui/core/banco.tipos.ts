// Written by scripts/tipos-banco.mjs from the migrated schema (`make types`); do not edit by hand.
// A text column whose one check lists its values (`col in (...)`) is typed as those values.

export type Json = string | number | boolean | null | { [key: string]: Json | undefined } | Json[];

export type Database = {
  public: {
    Tables: {
      aparelhos: {
        Row: {
          cor: string | null;
          criado_em: string;
          id: string;
          imei: string | null;
          marca: string;
          modelo: string;
          senha_apagada_em: string | null;
          senha_tipo: 'nenhuma' | 'numerica' | 'padrao';
          senha_valor: string | null;
          tenant_id: string;
        };
        Insert: {
          cor?: string | null;
          criado_em?: string;
          id?: string;
          imei?: string | null;
          marca: string;
          modelo: string;
          senha_apagada_em?: string | null;
          senha_tipo?: 'nenhuma' | 'numerica' | 'padrao';
          senha_valor?: string | null;
          tenant_id: string;
        };
        Update: {
          cor?: string | null;
          criado_em?: string;
          id?: string;
          imei?: string | null;
          marca?: string;
          modelo?: string;
          senha_apagada_em?: string | null;
          senha_tipo?: 'nenhuma' | 'numerica' | 'padrao';
          senha_valor?: string | null;
          tenant_id?: string;
        };
        Relationships: [
          {
            foreignKeyName: 'aparelhos_tenant_id_fkey';
            columns: ['tenant_id'];
            isOneToOne: false;
            referencedRelation: 'tenants';
            referencedColumns: ['id'];
          },
        ];
      };
      clientes: {
        Row: {
          cpf: string | null;
          criado_em: string;
          endereco: string | null;
          id: string;
          nome: string;
          nome_busca: string | null;
          observacao: string | null;
          telefone: string;
          telefone_compartilhado: boolean;
          tenant_id: string;
        };
        Insert: {
          cpf?: string | null;
          criado_em?: string;
          endereco?: string | null;
          id?: string;
          nome: string;
          nome_busca?: never;
          observacao?: string | null;
          telefone: string;
          telefone_compartilhado?: boolean;
          tenant_id?: string;
        };
        Update: {
          cpf?: string | null;
          criado_em?: string;
          endereco?: string | null;
          id?: string;
          nome?: string;
          nome_busca?: never;
          observacao?: string | null;
          telefone?: string;
          telefone_compartilhado?: boolean;
          tenant_id?: string;
        };
        Relationships: [
          {
            foreignKeyName: 'clientes_tenant_id_fkey';
            columns: ['tenant_id'];
            isOneToOne: false;
            referencedRelation: 'tenants';
            referencedColumns: ['id'];
          },
        ];
      };
      convite_tentativas: {
        Row: {
          em: string;
          usuario_id: string;
        };
        Insert: {
          em?: string;
          usuario_id: string;
        };
        Update: {
          em?: string;
          usuario_id?: string;
        };
        Relationships: [];
      };
      convites: {
        Row: {
          cancelado_em: string | null;
          codigo_hash: string;
          criado_em: string;
          criado_por: string | null;
          email: string;
          expira_em: string;
          id: string;
          nome: string;
          papel: string;
          telefone: string | null;
          tenant_id: string;
          usado_em: string | null;
          usado_por: string | null;
        };
        Insert: {
          cancelado_em?: string | null;
          codigo_hash: string;
          criado_em?: string;
          criado_por?: string | null;
          email: string;
          expira_em?: string;
          id?: string;
          nome: string;
          papel?: string;
          telefone?: string | null;
          tenant_id: string;
          usado_em?: string | null;
          usado_por?: string | null;
        };
        Update: {
          cancelado_em?: string | null;
          codigo_hash?: string;
          criado_em?: string;
          criado_por?: string | null;
          email?: string;
          expira_em?: string;
          id?: string;
          nome?: string;
          papel?: string;
          telefone?: string | null;
          tenant_id?: string;
          usado_em?: string | null;
          usado_por?: string | null;
        };
        Relationships: [
          {
            foreignKeyName: 'convites_criado_por_fkey';
            columns: ['criado_por'];
            isOneToOne: false;
            referencedRelation: 'usuarios';
            referencedColumns: ['id'];
          },
          {
            foreignKeyName: 'convites_tenant_id_fkey';
            columns: ['tenant_id'];
            isOneToOne: false;
            referencedRelation: 'tenants';
            referencedColumns: ['id'];
          },
        ];
      };
      estoque_movimentos: {
        Row: {
          criado_em: string;
          custo_unit: number | null;
          fornecedor: string | null;
          id: string;
          observacao: string | null;
          ordem_id: string | null;
          origem: string | null;
          peca_id: string;
          quantidade: number;
          tenant_id: string;
          tipo: 'entrada' | 'venda' | 'uso_os' | 'devolucao_venda' | 'devolucao_os' | 'ajuste' | 'perda';
          usuario_id: string | null;
          venda_id: string | null;
        };
        Insert: {
          criado_em?: string;
          custo_unit?: number | null;
          fornecedor?: string | null;
          id?: string;
          observacao?: string | null;
          ordem_id?: string | null;
          origem?: string | null;
          peca_id: string;
          quantidade: number;
          tenant_id: string;
          tipo: 'entrada' | 'venda' | 'uso_os' | 'devolucao_venda' | 'devolucao_os' | 'ajuste' | 'perda';
          usuario_id?: string | null;
          venda_id?: string | null;
        };
        Update: {
          criado_em?: string;
          custo_unit?: number | null;
          fornecedor?: string | null;
          id?: string;
          observacao?: string | null;
          ordem_id?: string | null;
          origem?: string | null;
          peca_id?: string;
          quantidade?: number;
          tenant_id?: string;
          tipo?: 'entrada' | 'venda' | 'uso_os' | 'devolucao_venda' | 'devolucao_os' | 'ajuste' | 'perda';
          usuario_id?: string | null;
          venda_id?: string | null;
        };
        Relationships: [
          {
            foreignKeyName: 'estoque_movimentos_ordem_id_fkey';
            columns: ['ordem_id'];
            isOneToOne: false;
            referencedRelation: 'ordens';
            referencedColumns: ['id'];
          },
          {
            foreignKeyName: 'estoque_movimentos_peca_id_fkey';
            columns: ['peca_id'];
            isOneToOne: false;
            referencedRelation: 'pecas';
            referencedColumns: ['id'];
          },
          {
            foreignKeyName: 'estoque_movimentos_tenant_id_fkey';
            columns: ['tenant_id'];
            isOneToOne: false;
            referencedRelation: 'tenants';
            referencedColumns: ['id'];
          },
          {
            foreignKeyName: 'estoque_movimentos_usuario_id_fkey';
            columns: ['usuario_id'];
            isOneToOne: false;
            referencedRelation: 'usuarios';
            referencedColumns: ['id'];
          },
          {
            foreignKeyName: 'estoque_movimentos_venda_id_fkey';
            columns: ['venda_id'];
            isOneToOne: false;
            referencedRelation: 'vendas';
            referencedColumns: ['id'];
          },
        ];
      };
      migracoes_aplicadas: {
        Row: {
          aplicada_em: string;
          versao: string;
        };
        Insert: {
          aplicada_em?: string;
          versao: string;
        };
        Update: {
          aplicada_em?: string;
          versao?: string;
        };
        Relationships: [];
      };
      numeradores: {
        Row: {
          tenant_id: string;
          tipo: 'ordem' | 'venda';
          ultimo: number;
        };
        Insert: {
          tenant_id: string;
          tipo: 'ordem' | 'venda';
          ultimo?: number;
        };
        Update: {
          tenant_id?: string;
          tipo?: 'ordem' | 'venda';
          ultimo?: number;
        };
        Relationships: [
          {
            foreignKeyName: 'numeradores_tenant_id_fkey';
            columns: ['tenant_id'];
            isOneToOne: false;
            referencedRelation: 'tenants';
            referencedColumns: ['id'];
          },
        ];
      };
      ordem_checklist: {
        Row: {
          criado_em: string;
          estado: 'ok' | 'avariado' | 'nao_testado';
          id: string;
          item: string;
          obs: string | null;
          ordem_id: string;
          ordenacao: number;
          tenant_id: string;
        };
        Insert: {
          criado_em?: string;
          estado?: 'ok' | 'avariado' | 'nao_testado';
          id?: string;
          item: string;
          obs?: string | null;
          ordem_id: string;
          ordenacao?: number;
          tenant_id: string;
        };
        Update: {
          criado_em?: string;
          estado?: 'ok' | 'avariado' | 'nao_testado';
          id?: string;
          item?: string;
          obs?: string | null;
          ordem_id?: string;
          ordenacao?: number;
          tenant_id?: string;
        };
        Relationships: [
          {
            foreignKeyName: 'ordem_checklist_ordem_id_fkey';
            columns: ['ordem_id'];
            isOneToOne: false;
            referencedRelation: 'ordens';
            referencedColumns: ['id'];
          },
          {
            foreignKeyName: 'ordem_checklist_tenant_id_fkey';
            columns: ['tenant_id'];
            isOneToOne: false;
            referencedRelation: 'tenants';
            referencedColumns: ['id'];
          },
        ];
      };
      ordem_encomendas: {
        Row: {
          chegou_em: string | null;
          criado_em: string;
          custo: number;
          descricao: string;
          fornecedor: string | null;
          id: string;
          ordem_id: string;
          previsao: string | null;
          tenant_id: string;
        };
        Insert: {
          chegou_em?: string | null;
          criado_em?: string;
          custo?: number;
          descricao: string;
          fornecedor?: string | null;
          id?: string;
          ordem_id: string;
          previsao?: string | null;
          tenant_id: string;
        };
        Update: {
          chegou_em?: string | null;
          criado_em?: string;
          custo?: number;
          descricao?: string;
          fornecedor?: string | null;
          id?: string;
          ordem_id?: string;
          previsao?: string | null;
          tenant_id?: string;
        };
        Relationships: [
          {
            foreignKeyName: 'ordem_encomendas_ordem_id_fkey';
            columns: ['ordem_id'];
            isOneToOne: false;
            referencedRelation: 'ordens';
            referencedColumns: ['id'];
          },
          {
            foreignKeyName: 'ordem_encomendas_tenant_id_fkey';
            columns: ['tenant_id'];
            isOneToOne: false;
            referencedRelation: 'tenants';
            referencedColumns: ['id'];
          },
        ];
      };
      ordem_fotos: {
        Row: {
          criado_em: string;
          id: string;
          momento: 'entrada' | 'servico' | 'saida';
          ordem_id: string;
          tenant_id: string;
          url: string;
        };
        Insert: {
          criado_em?: string;
          id?: string;
          momento: 'entrada' | 'servico' | 'saida';
          ordem_id: string;
          tenant_id: string;
          url: string;
        };
        Update: {
          criado_em?: string;
          id?: string;
          momento?: 'entrada' | 'servico' | 'saida';
          ordem_id?: string;
          tenant_id?: string;
          url?: string;
        };
        Relationships: [
          {
            foreignKeyName: 'ordem_fotos_ordem_id_fkey';
            columns: ['ordem_id'];
            isOneToOne: false;
            referencedRelation: 'ordens';
            referencedColumns: ['id'];
          },
          {
            foreignKeyName: 'ordem_fotos_tenant_id_fkey';
            columns: ['tenant_id'];
            isOneToOne: false;
            referencedRelation: 'tenants';
            referencedColumns: ['id'];
          },
        ];
      };
      ordem_historico: {
        Row: {
          criado_em: string;
          id: string;
          ordem_id: string;
          pelo_link: boolean;
          status_anterior: string | null;
          status_novo: string;
          tenant_id: string;
          usuario_id: string | null;
        };
        Insert: {
          criado_em?: string;
          id?: string;
          ordem_id: string;
          pelo_link?: boolean;
          status_anterior?: string | null;
          status_novo: string;
          tenant_id: string;
          usuario_id?: string | null;
        };
        Update: {
          criado_em?: string;
          id?: string;
          ordem_id?: string;
          pelo_link?: boolean;
          status_anterior?: string | null;
          status_novo?: string;
          tenant_id?: string;
          usuario_id?: string | null;
        };
        Relationships: [
          {
            foreignKeyName: 'ordem_historico_ordem_id_fkey';
            columns: ['ordem_id'];
            isOneToOne: false;
            referencedRelation: 'ordens';
            referencedColumns: ['id'];
          },
          {
            foreignKeyName: 'ordem_historico_tenant_id_fkey';
            columns: ['tenant_id'];
            isOneToOne: false;
            referencedRelation: 'tenants';
            referencedColumns: ['id'];
          },
          {
            foreignKeyName: 'ordem_historico_usuario_id_fkey';
            columns: ['usuario_id'];
            isOneToOne: false;
            referencedRelation: 'usuarios';
            referencedColumns: ['id'];
          },
        ];
      };
      ordem_pecas: {
        Row: {
          criado_em: string;
          custo_unit: number;
          id: string;
          ordem_id: string;
          peca_id: string | null;
          preco_unit: number;
          quantidade: number;
          tenant_id: string;
        };
        Insert: {
          criado_em?: string;
          custo_unit?: number;
          id?: string;
          ordem_id: string;
          peca_id?: string | null;
          preco_unit?: number;
          quantidade: number;
          tenant_id: string;
        };
        Update: {
          criado_em?: string;
          custo_unit?: number;
          id?: string;
          ordem_id?: string;
          peca_id?: string | null;
          preco_unit?: number;
          quantidade?: number;
          tenant_id?: string;
        };
        Relationships: [
          {
            foreignKeyName: 'ordem_pecas_ordem_id_fkey';
            columns: ['ordem_id'];
            isOneToOne: false;
            referencedRelation: 'ordens';
            referencedColumns: ['id'];
          },
          {
            foreignKeyName: 'ordem_pecas_peca_id_fkey';
            columns: ['peca_id'];
            isOneToOne: false;
            referencedRelation: 'pecas';
            referencedColumns: ['id'];
          },
          {
            foreignKeyName: 'ordem_pecas_tenant_id_fkey';
            columns: ['tenant_id'];
            isOneToOne: false;
            referencedRelation: 'tenants';
            referencedColumns: ['id'];
          },
        ];
      };
      ordem_servicos: {
        Row: {
          criado_em: string;
          descricao: string;
          id: string;
          ordem_id: string;
          preco: number;
          servico_id: string | null;
          tenant_id: string;
        };
        Insert: {
          criado_em?: string;
          descricao: string;
          id?: string;
          ordem_id: string;
          preco?: number;
          servico_id?: string | null;
          tenant_id: string;
        };
        Update: {
          criado_em?: string;
          descricao?: string;
          id?: string;
          ordem_id?: string;
          preco?: number;
          servico_id?: string | null;
          tenant_id?: string;
        };
        Relationships: [
          {
            foreignKeyName: 'ordem_servicos_ordem_id_fkey';
            columns: ['ordem_id'];
            isOneToOne: false;
            referencedRelation: 'ordens';
            referencedColumns: ['id'];
          },
          {
            foreignKeyName: 'ordem_servicos_servico_id_fkey';
            columns: ['servico_id'];
            isOneToOne: false;
            referencedRelation: 'servicos_catalogo';
            referencedColumns: ['id'];
          },
          {
            foreignKeyName: 'ordem_servicos_tenant_id_fkey';
            columns: ['tenant_id'];
            isOneToOne: false;
            referencedRelation: 'tenants';
            referencedColumns: ['id'];
          },
        ];
      };
      ordens: {
        Row: {
          acessorios: string | null;
          aparelho_id: string | null;
          assinado_em: string | null;
          assinado_nome: string | null;
          assinatura_url: string | null;
          cliente_id: string | null;
          criado_em: string;
          data_entrada: string;
          data_entrega: string | null;
          data_previsao: string | null;
          defeito_relatado: string;
          desconto: number;
          forma_pagamento: 'dinheiro' | 'pix' | 'debito' | 'credito' | null;
          garantia_dias: number;
          id: string;
          laudo_tecnico: string | null;
          numero: number;
          ordem_origem_id: string | null;
          pago: boolean;
          status: 'orcamento' | 'aprovado' | 'em_reparo' | 'aguardando_peca' | 'pronto' | 'entregue' | 'recusado' | 'sem_reparo';
          tecnico_id: string | null;
          tenant_id: string;
          token_publico: string;
          valor_pecas: number;
          valor_servico: number;
          valor_total: number;
        };
        Insert: {
          acessorios?: string | null;
          aparelho_id?: string | null;
          assinado_em?: string | null;
          assinado_nome?: string | null;
          assinatura_url?: string | null;
          cliente_id?: string | null;
          criado_em?: string;
          data_entrada?: string;
          data_entrega?: string | null;
          data_previsao?: string | null;
          defeito_relatado: string;
          desconto?: number;
          forma_pagamento?: 'dinheiro' | 'pix' | 'debito' | 'credito' | null;
          garantia_dias?: number;
          id?: string;
          laudo_tecnico?: string | null;
          numero: number;
          ordem_origem_id?: string | null;
          pago?: boolean;
          status?: 'orcamento' | 'aprovado' | 'em_reparo' | 'aguardando_peca' | 'pronto' | 'entregue' | 'recusado' | 'sem_reparo';
          tecnico_id?: string | null;
          tenant_id: string;
          token_publico: string;
          valor_pecas?: number;
          valor_servico?: number;
          valor_total?: number;
        };
        Update: {
          acessorios?: string | null;
          aparelho_id?: string | null;
          assinado_em?: string | null;
          assinado_nome?: string | null;
          assinatura_url?: string | null;
          cliente_id?: string | null;
          criado_em?: string;
          data_entrada?: string;
          data_entrega?: string | null;
          data_previsao?: string | null;
          defeito_relatado?: string;
          desconto?: number;
          forma_pagamento?: 'dinheiro' | 'pix' | 'debito' | 'credito' | null;
          garantia_dias?: number;
          id?: string;
          laudo_tecnico?: string | null;
          numero?: number;
          ordem_origem_id?: string | null;
          pago?: boolean;
          status?: 'orcamento' | 'aprovado' | 'em_reparo' | 'aguardando_peca' | 'pronto' | 'entregue' | 'recusado' | 'sem_reparo';
          tecnico_id?: string | null;
          tenant_id?: string;
          token_publico?: string;
          valor_pecas?: number;
          valor_servico?: number;
          valor_total?: number;
        };
        Relationships: [
          {
            foreignKeyName: 'ordens_aparelho_id_fkey';
            columns: ['aparelho_id'];
            isOneToOne: false;
            referencedRelation: 'aparelhos';
            referencedColumns: ['id'];
          },
          {
            foreignKeyName: 'ordens_cliente_id_fkey';
            columns: ['cliente_id'];
            isOneToOne: false;
            referencedRelation: 'clientes';
            referencedColumns: ['id'];
          },
          {
            foreignKeyName: 'ordens_ordem_origem_id_fkey';
            columns: ['ordem_origem_id'];
            isOneToOne: false;
            referencedRelation: 'ordens';
            referencedColumns: ['id'];
          },
          {
            foreignKeyName: 'ordens_tecnico_id_fkey';
            columns: ['tecnico_id'];
            isOneToOne: false;
            referencedRelation: 'usuarios';
            referencedColumns: ['id'];
          },
          {
            foreignKeyName: 'ordens_tenant_id_fkey';
            columns: ['tenant_id'];
            isOneToOne: false;
            referencedRelation: 'tenants';
            referencedColumns: ['id'];
          },
        ];
      };
      pecas: {
        Row: {
          ativo: boolean;
          criado_em: string;
          custo: number;
          estoque: number;
          estoque_minimo: number;
          id: string;
          nome: string;
          preco: number;
          sku: string | null;
          tenant_id: string;
          tipo: 'peca' | 'produto';
        };
        Insert: {
          ativo?: boolean;
          criado_em?: string;
          custo?: number;
          estoque?: number;
          estoque_minimo?: number;
          id?: string;
          nome: string;
          preco?: number;
          sku?: string | null;
          tenant_id?: string;
          tipo?: 'peca' | 'produto';
        };
        Update: {
          ativo?: boolean;
          criado_em?: string;
          custo?: number;
          estoque?: number;
          estoque_minimo?: number;
          id?: string;
          nome?: string;
          preco?: number;
          sku?: string | null;
          tenant_id?: string;
          tipo?: 'peca' | 'produto';
        };
        Relationships: [
          {
            foreignKeyName: 'pecas_tenant_id_fkey';
            columns: ['tenant_id'];
            isOneToOne: false;
            referencedRelation: 'tenants';
            referencedColumns: ['id'];
          },
        ];
      };
      servicos_catalogo: {
        Row: {
          ativo: boolean;
          criado_em: string;
          id: string;
          nome: string;
          preco_padrao: number;
          tempo_estimado: number | null;
          tenant_id: string;
        };
        Insert: {
          ativo?: boolean;
          criado_em?: string;
          id?: string;
          nome: string;
          preco_padrao?: number;
          tempo_estimado?: number | null;
          tenant_id?: string;
        };
        Update: {
          ativo?: boolean;
          criado_em?: string;
          id?: string;
          nome?: string;
          preco_padrao?: number;
          tempo_estimado?: number | null;
          tenant_id?: string;
        };
        Relationships: [
          {
            foreignKeyName: 'servicos_catalogo_tenant_id_fkey';
            columns: ['tenant_id'];
            isOneToOne: false;
            referencedRelation: 'tenants';
            referencedColumns: ['id'];
          },
        ];
      };
      tenants: {
        Row: {
          apagar_senha_dias: number;
          aprovacao_pelo_link: boolean;
          cnpj: string | null;
          criado_em: string;
          endereco: string | null;
          exigir_entrada: boolean;
          id: string;
          msg_aguardando_peca: string | null;
          msg_aprovado: string | null;
          msg_garantia_fim: string | null;
          msg_lembrete: string | null;
          msg_orcamento: string | null;
          msg_pronto: string | null;
          msg_recebido: string | null;
          msg_sem_reparo: string | null;
          nome: string;
          pix_chave: string | null;
          pix_cidade: string | null;
          pix_nome: string | null;
          slug: string;
          telefone: string;
          termos_os: string | null;
        };
        Insert: {
          apagar_senha_dias?: number;
          aprovacao_pelo_link?: boolean;
          cnpj?: string | null;
          criado_em?: string;
          endereco?: string | null;
          exigir_entrada?: boolean;
          id?: string;
          msg_aguardando_peca?: string | null;
          msg_aprovado?: string | null;
          msg_garantia_fim?: string | null;
          msg_lembrete?: string | null;
          msg_orcamento?: string | null;
          msg_pronto?: string | null;
          msg_recebido?: string | null;
          msg_sem_reparo?: string | null;
          nome: string;
          pix_chave?: string | null;
          pix_cidade?: string | null;
          pix_nome?: string | null;
          slug: string;
          telefone: string;
          termos_os?: string | null;
        };
        Update: {
          apagar_senha_dias?: number;
          aprovacao_pelo_link?: boolean;
          cnpj?: string | null;
          criado_em?: string;
          endereco?: string | null;
          exigir_entrada?: boolean;
          id?: string;
          msg_aguardando_peca?: string | null;
          msg_aprovado?: string | null;
          msg_garantia_fim?: string | null;
          msg_lembrete?: string | null;
          msg_orcamento?: string | null;
          msg_pronto?: string | null;
          msg_recebido?: string | null;
          msg_sem_reparo?: string | null;
          nome?: string;
          pix_chave?: string | null;
          pix_cidade?: string | null;
          pix_nome?: string | null;
          slug?: string;
          telefone?: string;
          termos_os?: string | null;
        };
        Relationships: [];
      };
      usuarios: {
        Row: {
          ativo: boolean;
          criado_em: string;
          id: string;
          nome: string;
          papel: 'dono' | 'funcionario';
          tenant_id: string;
        };
        Insert: {
          ativo?: boolean;
          criado_em?: string;
          id: string;
          nome: string;
          papel?: 'dono' | 'funcionario';
          tenant_id: string;
        };
        Update: {
          ativo?: boolean;
          criado_em?: string;
          id?: string;
          nome?: string;
          papel?: 'dono' | 'funcionario';
          tenant_id?: string;
        };
        Relationships: [
          {
            foreignKeyName: 'usuarios_tenant_id_fkey';
            columns: ['tenant_id'];
            isOneToOne: false;
            referencedRelation: 'tenants';
            referencedColumns: ['id'];
          },
        ];
      };
      venda_itens: {
        Row: {
          criado_em: string;
          custo_unit: number;
          descricao: string;
          id: string;
          peca_id: string | null;
          preco_unit: number;
          quantidade: number;
          tenant_id: string;
          venda_id: string;
        };
        Insert: {
          criado_em?: string;
          custo_unit?: number;
          descricao: string;
          id?: string;
          peca_id?: string | null;
          preco_unit: number;
          quantidade: number;
          tenant_id: string;
          venda_id: string;
        };
        Update: {
          criado_em?: string;
          custo_unit?: number;
          descricao?: string;
          id?: string;
          peca_id?: string | null;
          preco_unit?: number;
          quantidade?: number;
          tenant_id?: string;
          venda_id?: string;
        };
        Relationships: [
          {
            foreignKeyName: 'venda_itens_peca_id_fkey';
            columns: ['peca_id'];
            isOneToOne: false;
            referencedRelation: 'pecas';
            referencedColumns: ['id'];
          },
          {
            foreignKeyName: 'venda_itens_tenant_id_fkey';
            columns: ['tenant_id'];
            isOneToOne: false;
            referencedRelation: 'tenants';
            referencedColumns: ['id'];
          },
          {
            foreignKeyName: 'venda_itens_venda_id_fkey';
            columns: ['venda_id'];
            isOneToOne: false;
            referencedRelation: 'vendas';
            referencedColumns: ['id'];
          },
        ];
      };
      vendas: {
        Row: {
          cancelada_em: string | null;
          cancelada_motivo: string | null;
          cliente_id: string | null;
          criado_em: string;
          desconto: number;
          forma_pagamento: 'dinheiro' | 'pix' | 'debito' | 'credito' | null;
          id: string;
          numero: number;
          observacao: string | null;
          pago: boolean;
          subtotal: number;
          tenant_id: string;
          total: number;
          usuario_id: string | null;
        };
        Insert: {
          cancelada_em?: string | null;
          cancelada_motivo?: string | null;
          cliente_id?: string | null;
          criado_em?: string;
          desconto?: number;
          forma_pagamento?: 'dinheiro' | 'pix' | 'debito' | 'credito' | null;
          id?: string;
          numero: number;
          observacao?: string | null;
          pago?: boolean;
          subtotal?: number;
          tenant_id: string;
          total?: number;
          usuario_id?: string | null;
        };
        Update: {
          cancelada_em?: string | null;
          cancelada_motivo?: string | null;
          cliente_id?: string | null;
          criado_em?: string;
          desconto?: number;
          forma_pagamento?: 'dinheiro' | 'pix' | 'debito' | 'credito' | null;
          id?: string;
          numero?: number;
          observacao?: string | null;
          pago?: boolean;
          subtotal?: number;
          tenant_id?: string;
          total?: number;
          usuario_id?: string | null;
        };
        Relationships: [
          {
            foreignKeyName: 'vendas_cliente_id_fkey';
            columns: ['cliente_id'];
            isOneToOne: false;
            referencedRelation: 'clientes';
            referencedColumns: ['id'];
          },
          {
            foreignKeyName: 'vendas_tenant_id_fkey';
            columns: ['tenant_id'];
            isOneToOne: false;
            referencedRelation: 'tenants';
            referencedColumns: ['id'];
          },
          {
            foreignKeyName: 'vendas_usuario_id_fkey';
            columns: ['usuario_id'];
            isOneToOne: false;
            referencedRelation: 'usuarios';
            referencedColumns: ['id'];
          },
        ];
      };
    };
    Views: { [_ in never]: never };
    Functions: {
      abrir_garantia: {
        Args: {
          p_ordem_origem: string | null;
          p_defeito?: string | null;
        };
        Returns: { ordem_id: string | null; numero: number | null }[];
      };
      aceitar_convite: {
        Args: {
          p_codigo: string | null;
        };
        Returns: Json | null;
      };
      acompanhamento_publico: {
        Args: {
          p_token: string | null;
        };
        Returns: Json | null;
      };
      ajustar_estoque: {
        Args: {
          p_peca_id: string | null;
          p_contado: number | null;
          p_motivo?: string | null;
          p_perda?: boolean | null;
          p_saldo_visto?: number | null;
        };
        Returns: number | null;
      };
      aprovar_orcamento_publico: {
        Args: {
          p_token: string | null;
          p_aprovar: boolean | null;
        };
        Returns: Json | null;
      };
      assinatura_quadro: {
        Args: {
          p_status: string[] | null;
          p_corte: string | null;
        };
        Returns: string | null;
      };
      cancelar_convite: {
        Args: {
          p_id: string | null;
        };
        Returns: undefined;
      };
      cancelar_venda: {
        Args: {
          p_venda_id: string | null;
          p_motivo?: string | null;
        };
        Returns: undefined;
      };
      convidar_funcionario: {
        Args: {
          p_nome: string | null;
          p_email: string | null;
          p_telefone?: string | null;
        };
        Returns: { convite_id: string | null; codigo: string | null; expira_em: string | null }[];
      };
      criar_loja: {
        Args: {
          p_nome: string | null;
          p_slug: string | null;
          p_telefone: string | null;
          p_cnpj?: string | null;
          p_endereco?: string | null;
          p_nome_usuario?: string | null;
        };
        Returns: string | null;
      };
      criar_ordem: {
        Args: {
          p_cliente_id: string | null;
          p_cliente_nome: string | null;
          p_cliente_telefone: string | null;
          p_cliente_cpf: string | null;
          p_marca: string | null;
          p_modelo: string | null;
          p_cor: string | null;
          p_imei: string | null;
          p_senha_tipo: string | null;
          p_senha_valor: string | null;
          p_defeito: string | null;
          p_acessorios: string | null;
          p_data_previsao: string | null;
          p_garantia_dias: number | null;
          p_orcamento: number | null;
          p_checklist: Json | null;
          p_forcar_novo_cliente?: boolean | null;
          p_id?: string | null;
        };
        Returns: { ordem_id: string | null; numero: number | null }[];
      };
      desativar_funcionario: {
        Args: {
          p_usuario_id: string | null;
        };
        Returns: undefined;
      };
      eh_dono: {
        Args: Record<PropertyKey, never>;
        Returns: boolean | null;
      };
      entrada_estoque: {
        Args: {
          p_peca_id: string | null;
          p_quantidade: number | null;
          p_custo_unit?: number | null;
          p_fornecedor?: string | null;
          p_observacao?: string | null;
        };
        Returns: number | null;
      };
      lista_de_compras: {
        Args: Record<PropertyKey, never>;
        Returns: { peca_id: string | null; nome: string | null; sku: string | null; estoque: number | null; estoque_minimo: number | null; saida_30d: number | null; sugestao: number | null; custo: number | null }[];
      };
      listar_clientes: {
        Args: {
          p_termo?: string | null;
          p_filtro?: string | null;
        };
        Returns: { id: string | null; nome: string | null; telefone: string | null; cpf: string | null; ordens: number | null; abertas: number | null; ultima_visita: string | null; total: number | null; aparelhos: string | null }[];
      };
      normalizar_busca: {
        Args: {
          p: string | null;
        };
        Returns: string | null;
      };
      reativar_funcionario: {
        Args: {
          p_usuario_id: string | null;
        };
        Returns: undefined;
      };
      registrar_venda: {
        Args: {
          p_itens: Json | null;
          p_desconto?: number | null;
          p_forma_pagamento?: string | null;
          p_pago?: boolean | null;
          p_cliente_id?: string | null;
          p_observacao?: string | null;
          p_id?: string | null;
        };
        Returns: { venda_id: string | null; numero: number | null }[];
      };
      resumo_financeiro: {
        Args: {
          p_de: string | null;
          p_ate: string | null;
          p_fuso?: string | null;
        };
        Returns: Json | null;
      };
      semear_dados_exemplo: {
        Args: Record<PropertyKey, never>;
        Returns: undefined;
      };
      senha_padrao_valida: {
        Args: {
          p: string | null;
        };
        Returns: boolean | null;
      };
      tenant_atual: {
        Args: Record<PropertyKey, never>;
        Returns: string | null;
      };
    };
    Enums: { [_ in never]: never };
    CompositeTypes: { [_ in never]: never };
  };
};
